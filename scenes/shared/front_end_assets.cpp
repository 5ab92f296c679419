/*
 * Bundles what the front end's scenes share: it takes over a loaded configuration and the play
 * scene's assets, adds its own sprites and returns one read-only object. Nothing is cached, so
 * each call makes a new bundle.
 */
#include "scenes/shared/front_end_assets.h"

#include <string>

namespace scenes {
namespace {

SpritePtr Sprite(std::string name, std::string generator) {
  return std::make_shared<tov::Sprite>(tov::Sprite{.name = std::move(name), .generator = std::move(generator)});
}

}  // namespace

std::shared_ptr<const FrontEndAssets> MakeFrontEndAssets(content::GameConfig config,
                                                         std::shared_ptr<const GamePlayAssets> play) {
  auto a = std::make_shared<FrontEndAssets>();
  a->config = std::move(config);
  a->play = std::move(play);
  FrontEndSprites& s = a->sprites;
  // The first text names the sprite, the second picks its recipe; they may differ, as "star" and
  // "starFilled" do.
  s.sky = Sprite("homeSky", "homeSky");
  s.wheel6 = Sprite("LuckyWheel", "wheel6");
  s.wheel4 = Sprite("PrizeWheel", "wheel4");
  s.spinFree = Sprite("FreeSpin", "spinFree");
  s.spinVideo = Sprite("VideoSpin", "spinVideo");
  s.musicOn = Sprite("musicOn", "musicOn");
  s.musicOff = Sprite("musicOff", "musicOff");
  s.magnet = Sprite("magnet", "magnet");
  s.star = Sprite("star", "starFilled");
  s.glow = Sprite("glow", "glow");
  return a;
}

}  // namespace scenes
