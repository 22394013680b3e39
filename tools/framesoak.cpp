// framesoak: plays scripted levels in the whole game (table, interface, effects), drawing
// every frame on the headless renderer (or with --window in a real window, as the program
// opens it), for a set time, and prints the process's resident memory as it goes. With --bot
// the bot plays every shipped level instead, one after another, without drawing.
//
//   framesoak [--minutes M | --seconds S] [--every SECONDS] [--levels A-B] [--size WxH] [--laps N]
//             [--level-lines] [--seed N] [--window [--renderer auto|accelerated|software]]
//   framesoak --bot [--minutes M | --seconds S] [--tries T]
//
// The script: every level from A to B in turn (default 1-14), each entered as the title's Play
// enters it, then shots along the cue's own aim at powers cycling through 0.35, 0.6 and 0.85
// until the level is won, lost or has had six shots; then, the windows left open closed as a
// player's tap closes them, the next level, round and round.
// One line per report ("rss_mb ..." every --every seconds of wall time, default 60) and one
// per finished lap ("lap N rss_mb ..."); each memory line goes on with what the caches hold.
// --level-lines adds a line per level entered: how long it took to load (from the call to
// its completion, and the longest frame meanwhile), the memory once loaded and the most it
// held during the load. With --laps
// the run ends after that many laps instead of after the time. With --window the first line
// names the renderer the window got and why (--renderer chooses as the program's option does).
// The random streams start from --seed N (any whole number from 0); without it from 1 headless
// (the same shots each run) and from the clock in a window. The second line names the seed.
//
// With --bot every level of each kind is played in turn (and then again from the first), each
// by the bot with T tries per shot (default 8): a line per level gives the shots fired so far
// and the resident memory, the last line the totals and the memory at the start and the end.
// Exit status 0 once the run is over, 1 when the game could not start, 2 for bad options.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "aiming/ClubsCtl.h"
#include "devtools/AutoPlay.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/LevelReader.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/ArgReader.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/store/Log.h"
#include "platform/store/Random.h"
#include "platform/ui/UiSystem.h"
#include "presentation/AudioMgr.h"
#include "screens/FrameDrawer.h"
#include "screens/MainSceneSetup.h"
#include "screens/UIMgr.h"
#include "screens/WindowBase.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A duration in milliseconds.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Resident memory of this process in MiB (0 when /proc cannot tell).
double RssMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(in >> pages >> resident)) return 0;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The most resident memory this process held since the last ResetPeak, in MiB (0 when /proc
/// cannot tell): a level load's peak, which no sample between frames sees.
double PeakMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

/// Starts a new peak for PeakMb at the present resident memory.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// Bytes the allocator has handed out and not had back, in MiB: when the resident memory grows
/// but this does not, the growth is the allocator's, not something kept.
double HeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);  // large blocks are mapped apart
}

/// What the bounded caches hold now, in one line: textures alive by kind (count/MiB), the
/// renderer's named textures, the text cache and its fonts, the sound clips and their mixer
/// copies. Compared between lines it tells which cache a growth of the memory belongs to.
std::string CachesLine(plat::Renderer& r, const plat::TextRenderer& text) {
  auto mb = [](int64_t b) { return double(b) / (1024.0 * 1024.0); };
  char buf[512];
  auto t = [](plat::Texture::Kind k) { return plat::Texture::Alive(k); };
  auto px = t(plat::Texture::Kind::Pixels), st = t(plat::Texture::Kind::Streaming),
       tg = t(plat::Texture::Kind::Target), sf = t(plat::Texture::Kind::Surface);
  auto snd = plat::SoundClip::Alive();
  std::snprintf(buf, sizeof buf,
                "textures pixels %lld/%.1f streaming %lld/%.1f targets %lld/%.1f surfaces "
                "%lld/%.1f named %zu/%.1f texts %zu/%.1f fonts %zu sounds %lld/%.1f mixer %.1f",
                (long long)px.count, mb(px.bytes), (long long)st.count, mb(st.bytes),
                (long long)tg.count, mb(tg.bytes), (long long)sf.count, mb(sf.bytes),
                r.textures().size(), mb(r.textures().bytes()), text.cacheSize(),
                mb(int64_t(text.cacheBytes())), text.fontCount(), (long long)snd.count,
                mb(snd.wavBytes), mb(snd.mixerBytes));
  return buf;
}

struct Options {
  double seconds = 600;
  double every = 60;
  int first = 1, last = 14;
  int width = 1080, height = 1920;
  int laps = 0;
  bool window = false;
  bool bot = false;
  bool levelLines = false;
  int tries = 8;
  std::optional<uint64_t> seed;  // none: 1 headless, the clock in a window
  plat::Renderer::Choice renderer = plat::Renderer::Choice::Auto;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window" || a == "--bot" || a == "--level-lines") {
      (a == "--window" ? o.window : a == "--bot" ? o.bot : o.levelLines) = true;
      continue;
    }
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    ++i;
    if (a == "--minutes") o.seconds = std::atof(v) * 60;
    else if (a == "--seconds") o.seconds = std::atof(v);
    else if (a == "--every") o.every = std::atof(v);
    else if (a == "--laps") o.laps = std::atoi(v);
    else if (a == "--tries") o.tries = std::atoi(v);
    else if (a == "--seed") {
      auto n = plat::ArgReader::Whole<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max());
      if (!n) return false;
      o.seed = *n;
    }
    else if (a == "--renderer") {
      std::string c = v;
      if (c == "auto") o.renderer = plat::Renderer::Choice::Auto;
      else if (c == "accelerated") o.renderer = plat::Renderer::Choice::Accelerated;
      else if (c == "software") o.renderer = plat::Renderer::Choice::Software;
      else return false;
    }
    else if (a == "--levels") {
      if (std::sscanf(v, "%d-%d", &o.first, &o.last) != 2) return false;
    } else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
    } else {
      return false;
    }
  }
  return o.seconds > 0 && o.every > 0 && o.first >= 0 && o.last >= o.first && o.width >= 64 &&
         o.height >= 64 && o.laps >= 0 && o.tries >= 1 && !(o.bot && o.window);
}

// The bot plays every shipped level in turn for `seconds`, printing the memory after each.
int BotSoak(const Options& o) {
  plat::Log::SetEcho(false);
  // The bot's own lines go nowhere; the soak prints its own.
  std::FILE* report = fdopen(dup(fileno(stdout)), "w");
  if (!report || !std::freopen("/dev/null", "w", stdout)) return 1;
  const double startMiB = RssMb();
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  int64_t shotsBefore = AutoPlay::ShotsFired();
  int levels = 0, wins = 0;
  double firstMiB = 0;  // after the first level, once fonts, art and sound are made
  std::fprintf(report, "soak: start, resident %.1f MiB\n", startMiB);
  while (elapsed() < o.seconds) {
    for (CheckpointType kind : {CheckpointType::Normal, CheckpointType::Hero}) {
      for (int id = 1; id <= LevelReader::Count(kind) && elapsed() < o.seconds; ++id) {
        AutoPlay::Options bot;
        bot.level = id;
        bot.kind = int(kind);
        bot.tries = o.tries;
        bot.seed = uint64_t(levels + 1);
        bot.maxSeconds = o.seconds - elapsed() + 1;
        wins += AutoPlay::Run(bot) == 0;
        if (++levels == 1) firstMiB = RssMb();
        std::fprintf(report, "soak: %6.0f s  %s level %2d  %7lld shots  resident %.1f MiB\n",
                     elapsed(), kind == CheckpointType::Hero ? "hero  " : "normal", id,
                     (long long)(AutoPlay::ShotsFired() - shotsBefore), RssMb());
        std::fflush(report);
      }
    }
  }
  std::fprintf(report,
               "soak: %.0f s, %d levels played (%d won), %lld shots fired, resident %.1f MiB "
               "before the first level, %.1f MiB after it, %.1f MiB at the end\n",
               elapsed(), levels, wins, (long long)(AutoPlay::ShotsFired() - shotsBefore),
               startMiB, firstMiB, RssMb());
  std::fclose(report);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::Engine::HandBackLargeBlocks();  // as the program does
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: framesoak [--minutes M | --seconds S] [--every SECONDS] [--levels A-B] "
                 "[--size WxH] [--laps N] [--level-lines] [--seed N]\n"
                 "                 [--window [--renderer auto|accelerated|software]]\n"
                 "       framesoak --bot [--minutes M | --seconds S] [--tries T]\n");
    return 2;
  }
  if (o.bot) return BotSoak(o);
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Headless runs play the same shots every time (as the program's headless runs do), so two
  // runs hold the same memory at the same point; a window seeds from the clock.
  if (o.seed || !o.window) plat::Random::SeedGlobal(o.seed.value_or(1));
  plat::Log::SetEcho(false);
  auto renderer = plat::Renderer::Create(
      {.width = o.width, .height = o.height, .headless = !o.window, .resizable = false,
       .choice = o.renderer});
  if (!renderer) return 1;
  std::printf("renderer %s\n", renderer->description().c_str());
  std::printf("random seed %llu\n", (unsigned long long)plat::Random::GlobalSeed());
  plat::TextRenderer text(*renderer);
  plat::Engine engine;
  MainSceneSetup::Register(engine, renderer.get());
  plat::Scene* scene = engine.LoadScene(MainScene::kName);
  if (!scene || !GameMgr::Instance()) return 1;

  bool loaded = false, shotEnded = false, won = false;
  int key = 0;
  EventMgr::Add(GameEvent::LoadCheckpointComplete, &key, [&](const EventPayload&) { loaded = true; });
  EventMgr::Add(GameEvent::AreaPlayEnd, &key, [&](const EventPayload&) { shotEnded = true; });
  EventMgr::Add(GameEvent::Win, &key, [&](const EventPayload&) { won = true; });

  auto frame = [&] {
    MainCamera* cam = MainCamera::Instance();
    cam->camera.viewport = {double(renderer->width()), double(renderer->height())};
    cam->camera.FitWidth(GameMgr::kViewHalfWidth);
    auto& ui = scene->System<plat::UiSystem>();
    ui.SetWorldCamera(cam->camera);
    engine.Tick(1.0 / 60.0);
    FrameDrawer::Draw(*scene, *renderer, text, cam->camera);
    renderer->Present();
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }  // a window's events are read, as the program reads them
  };

  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double nextReport = o.every;
  auto report = [&] {
    while (elapsed() >= nextReport) {
      std::printf("rss_mb %.1f heap_mb %.1f at %.0f s  %s\n", RssMb(), HeapMb(), elapsed(),
                  CachesLine(*renderer, text).c_str());
      std::fflush(stdout);
      nextReport += o.every;
    }
  };
  std::printf("rss_mb %.1f at start\n", RssMb());
  const double powers[] = {0.35, 0.6, 0.85};
  int shotNo = 0;
  for (int lap = 1; o.laps ? lap <= o.laps : elapsed() < o.seconds; ++lap) {
    for (int level = o.first; level <= o.last && (o.laps || elapsed() < o.seconds); ++level) {
      // A player leaves a result or retry window by one of its buttons before the next level:
      // the windows still open are closed (without their fade) instead of piling up.
      if (UIMgr* ui = UIMgr::Instance())
        for (int n = 0; n < 32 && ui->GetTopWindow(); ++n) ui->GetTopWindow()->Hide(false, 0, {});
      loaded = won = false;
      const auto loadStart = Clock::now();
      double longestFrame = 0;
      ResetPeak();
      GameMgr::Instance()->LoadCheckpoint(level, true, CheckpointType::Normal, false);
      MainSceneSetup::ShowPlayScreen();
      for (int f = 0; f < 120 && !loaded; ++f) {
        const auto frameStart = Clock::now();
        frame();
        longestFrame = std::max(longestFrame, Ms(Clock::now() - frameStart));
      }
      if (!loaded) continue;  // a level that cannot load: the game logged why
      // The music piece the first level asked for loads on a worker thread and is kept once
      // loaded; on a busy machine it may arrive levels later. Waiting for it keeps that
      // one-time fill (several megabytes) with the start, out of what play adds afterwards.
      if (lap == 1 && level == o.first)
        for (int f = 0; f < 60 * 120 && AudioMgr::Instance() && AudioMgr::Instance()->IsLoadingBGM(); ++f)
          frame();
      if (o.levelLines)
        std::printf("level %d loaded in %.1f ms (longest frame %.1f ms) rss_mb %.1f peak_mb %.1f\n",
                    level, Ms(Clock::now() - loadStart), longestFrame, RssMb(), PeakMb());
      for (int shot = 0; shot < 6 && !won && GameMgr::Instance()->Life > 0; ++shot) {
        for (int f = 0; f < 10; ++f) frame();
        shotEnded = false;
        ClubsCtl::Instance()->Pow(powers[shotNo++ % 3]);
        for (int f = 0; f < 60 * 60 && !shotEnded; ++f) {
          frame();
          report();
        }
        for (int f = 0; f < 90; ++f) frame();  // the result windows and effects play out
        report();
      }
    }
    std::printf("lap %d rss_mb %.1f heap_mb %.1f at %.0f s  %s\n", lap, RssMb(), HeapMb(),
                elapsed(), CachesLine(*renderer, text).c_str());
    std::fflush(stdout);
  }
  EventMgr::Remove(GameEvent::LoadCheckpointComplete, &key);
  EventMgr::Remove(GameEvent::AreaPlayEnd, &key);
  EventMgr::Remove(GameEvent::Win, &key);
  return 0;
}
