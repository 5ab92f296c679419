/*
 * Loads the game's configuration file into a GameConfig, or gives back one error. LoadConfig
 * parses the file once, then the store, feedback and ads readers run in that order until one
 * fails, each filling its own fields of the same GameConfig. They share one Reader, and the error
 * recorded there decides the result at the end.
 */
#include "assets/content/config.h"

#include "platform/device/device.h"
#include "assets/content/json_reader.h"

namespace content {

using detail::Json;
using detail::Key;
using detail::Reader;

namespace {

constexpr size_t kMaxText = 512;
// The page slides in and out in 0.4 s each; shorter than both it would leave mid-slide.
constexpr float kMinMovetime = 0.8f, kMaxMovetime = 60.0f;

bool TextField(Reader& r, const Json& obj, const std::string& path, std::string_view key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return r.Fail(Key(path, key), "missing");
  // The type test has to come first: get<std::string>() throws on a JSON value of another type,
  // and nothing here catches it.
  if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().size() > kMaxText)
    return r.Fail(Key(path, key), "expected a text of 1 to " + std::to_string(kMaxText) + " characters");
  out = it->get<std::string>();
  return true;
}

bool ReadStore(Reader& r, const Json& root, GameConfig& config) {
  auto it = root.find("store");
  if (it == root.end()) return r.Fail("store", "missing");
  if (!detail::CheckObject(r, *it, "store", {"page", "applicationId"})) return false;
  if (!TextField(r, *it, "store", "page", config.storePage)) return false;
  // The id is added as the query, so the page itself must end where a query may start.
  if (!tov::Device::IsOpenableURL(config.storePage) || config.storePage.find('#') != std::string::npos)
    return r.Fail("store.page", "expected an http, https or market address without spaces or \"#\"");
  return TextField(r, *it, "store", "applicationId", config.applicationId);
}

bool ReadFeedback(Reader& r, const Json& root, GameConfig& config) {
  auto it = root.find("feedback");
  if (it == root.end()) return r.Fail("feedback", "missing");
  if (!detail::CheckObject(r, *it, "feedback", {"movetime"})) return false;
  auto m = it->find("movetime");
  if (m == it->end()) return r.Fail("feedback.movetime", "missing");
  // Anything but a number becomes 0, which is under the minimum, so the one range test below also
  // refuses a value such as "2.5" written as a string.
  double seconds = m->is_number() ? m->get<double>() : 0.0;
  if (!(seconds >= kMinMovetime && seconds <= kMaxMovetime))
    return r.Fail("feedback.movetime", "expected a number of seconds from 0.8 to 60");
  config.feedbackMovetime = static_cast<float>(seconds);
  return true;
}

}  // namespace

Result<GameConfig> LoadConfig(const std::filesystem::path& file) {
  Reader r(file);
  Json root;
  GameConfig config;
  if (r.Parse(root) && detail::CheckObject(r, root, "", {"store", "feedback", "ads"}) && ReadStore(r, root, config) &&
      ReadFeedback(r, root, config))
    ReadAdsConfig(r, root, config.ads);
  // Nothing ReadAdsConfig returns is looked at, so a failure there shows only through the Reader.
  // On an error the half-filled config is dropped and an empty one goes out.
  if (r.Failed()) return {{}, r.Error()};
  return {std::move(config), {}};
}

}  // namespace content
