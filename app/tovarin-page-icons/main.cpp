// Writes the browser page's install icons from the game's own icon recipe:
//
//   tovarin-page-icons FOLDER     icon-192.png, icon-512.png and icon-maskable-512.png
//
// The page keeps them in app/tovarin/page; a test checks that they match the recipe.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets/sprites/game_icon.h"
#include "platform/render/png_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovarin-page-icons FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  for (const sprites::PageIcon& icon : sprites::kPageIcons) {
    std::string error;
    if (!tov::WritePng(folder / icon.file, icon.Draw(), &error)) {
      std::fprintf(stderr, "tovarin-page-icons: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", (folder / icon.file).generic_string().c_str());
  }
  return 0;
}
