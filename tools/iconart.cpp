// Draws the program's desktop icon (a racked 8-ball and the cue ball on the felt) as PNG files,
// one per size, for the install step.
//   iconart <folder> <size>...   writes <folder>/<size>/velvetcue.png
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"

using plat::Color;
using plat::Vec2;

namespace {

// One icon of `px` pixels square into `file`.
bool Draw(int px, const std::filesystem::path& file) {
  auto r = plat::Renderer::Create({.width = px, .height = px, .headless = true});
  if (!r) return false;
  plat::TextRenderer text(*r);
  const double k = px / 256.0;
  r->Clear(Color(0, 0, 0, 0));
  // Wooden rim and felt, rounded like the game's panels.
  r->FillRoundedRect({4 * k, 4 * k, 248 * k, 248 * k}, 48 * k, Color::Bytes(92, 52, 28));
  r->FillRoundedRect({18 * k, 18 * k, 220 * k, 220 * k}, 36 * k, Color::Bytes(20, 110, 70));
  r->FillRadial({128 * k, 120 * k}, 120 * k, Color::Bytes(34, 140, 90, 160),
                Color::Bytes(20, 110, 70, 0));
  // The black 8, lit from the upper left, with its white number disc.
  const Vec2 eight{150 * k, 106 * k};
  r->FillCircle({eight.x + 5 * k, eight.y + 7 * k}, 62 * k, Color(0, 0, 0, 0.35f));
  r->FillRadial(eight, 62 * k, Color::Bytes(70, 70, 78), Color::Bytes(8, 8, 12));
  r->FillCircle({eight.x - 4 * k, eight.y - 4 * k}, 27 * k, Color::Bytes(250, 248, 240));
  plat::TextStyle number;
  number.size = std::max(8, int(36 * k));
  number.color = Color::Bytes(12, 12, 16);
  number.align = plat::TextAlign::Center;
  number.bold = true;
  text.Draw("8", {eight.x - 4 * k, eight.y - 4 * k - number.size * 0.62}, number);
  r->FillCircle({eight.x - 26 * k, eight.y - 30 * k}, 10 * k, Color(1, 1, 1, 0.55f));
  // The cue ball in front of it.
  const Vec2 cue{84 * k, 178 * k};
  r->FillCircle({cue.x + 4 * k, cue.y + 6 * k}, 42 * k, Color(0, 0, 0, 0.35f));
  r->FillRadial(cue, 42 * k, Color::Bytes(255, 255, 250), Color::Bytes(196, 196, 188));
  r->FillCircle({cue.x - 14 * k, cue.y - 16 * k}, 8 * k, Color(1, 1, 1, 0.9f));
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return r->Screenshot(file.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: iconart <folder> <size>...\n");
    return 2;
  }
  plat::Log::SetEcho(false);
  for (int i = 2; i < argc; ++i) {
    int px = std::atoi(argv[i]);
    if (px < 16 || px > 1024) {
      std::fprintf(stderr, "iconart: '%s' is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    auto file = std::filesystem::path(argv[1]) / std::to_string(px) / "velvetcue.png";
    if (!Draw(px, file)) {
      std::fprintf(stderr, "iconart: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
