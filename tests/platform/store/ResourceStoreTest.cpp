/*
 * Runs the static ResourceStore against a temporary folder filled by each test. The tests follow a
 * resource path without extension to its text, bytes or picture, and check what is refused,
 * logged, cached or made by a registered generator. Since the store is shared by the whole
 * process, the fixture resets it around each test. LogCapture is created just before the calls
 * whose messages matter, which separates quiet misses from logged failures.
 */
#include "platform/store/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using plat::ResourceStore;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Gives each test an empty store rooted in its own folder. Reset has to come before SetRoot,
// because it also drops a root that was set. TearDown runs before the root member is destroyed, so
// the store does not go on pointing at a finished test's folder.
class ResourceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStore::Reset();
    ResourceStore::SetRoot(root.path);
  }
  void TearDown() override { ResourceStore::Reset(); }

  // Takes a path with its extension, makes the parent folders and replaces a file already there.
  // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
  // statement, so the file is complete when the helper returns.
  void Write(const std::string& rel, const std::string& text) {
    const fs::path p = root.path / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // A small solid-colour PNG written with SDL_image.
  void WritePng(const std::string& rel, int w, int h) {
    const fs::path p = root.path / rel;
    fs::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // without the picture.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0);
    SDL_FreeSurface(s);
  }

  TempDir root;
};

// Returns a new surface that nothing here frees; the generator below hands it on to the store.
SDL_Surface* MakeSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

TEST_F(ResourceStoreTest, LoadTextPrefersJsonThenTxt) {
  Write("Json/Checkpoint/Checkpoint_1.json", "{\"ID\":1}");
  Write("Json/Checkpoint/Checkpoint_1.txt", "ignored");
  Write("Json/Checkpoint/Checkpoint_2.txt", "from txt");
  // The file starts with the three-byte UTF-8 byte order mark. Six bytes are written and only the
  // three of "[1]" may come back, as a JSON parser could stumble over the mark.
  Write("Json/Bom.json", "\xEF\xBB\xBF[1]");
  EXPECT_EQ(ResourceStore::LoadText("Json/Checkpoint/Checkpoint_1"), "{\"ID\":1}");
  EXPECT_EQ(ResourceStore::LoadText("Json/Checkpoint/Checkpoint_2"), "from txt");
  EXPECT_EQ(ResourceStore::LoadText("Json/Bom"), "[1]");
}

TEST_F(ResourceStoreTest, MissingTextIsNulloptWithoutLogLine) {
  Write("Json/Other.json", "{}");
  LogCapture log;
  EXPECT_FALSE(ResourceStore::LoadText("Json/Checkpoint/Checkpoint_99"));
  EXPECT_FALSE(ResourceStore::LoadText("Json/Other.json"));  // the extension is not part of a path
  EXPECT_FALSE(ResourceStore::LoadText("Json"));             // a folder is not a text
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourceStoreTest, BadPathsAreRefusedAndLogged) {
  Write("Json/A.json", "{}");
  TempDir outside;
  // The file really exists under the name the absolute path would lead to, so a failed load cannot
  // be put down to a missing file.
  std::ofstream(outside.path / "secret.json") << "secret";
  const std::string absolute = (outside.path / "secret").string();
  // "Json/../A" would stay inside the root and is refused all the same: a ".." counts by itself,
  // not by where it leads. The length 8 on the last path keeps the embedded null and the x after
  // it; without it the string would end at "Json/A", which exists and would load.
  for (const std::string& path : {std::string("../x"), std::string("Json/../../x"),
                                 std::string("Json/../A"), std::string(".."), absolute,
                                 std::string("/etc/passwd"), std::string(""),
                                 std::string("Json\\A"), std::string("Json/A\0x", 8)}) {
    SCOPED_TRACE(path);
    // A new capture for each path, so a refusal logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_FALSE(ResourceStore::LoadText(path));
    EXPECT_FALSE(ResourceStore::LoadBytes(path, {".json"}));
    EXPECT_EQ(ResourceStore::LoadPicture(path), nullptr);
    EXPECT_TRUE(log.Has({"refused"}));
  }
}

TEST_F(ResourceStoreTest, SymbolicLinksCannotLeaveTheRoot) {
  TempDir outside;
  std::ofstream(outside.path / "secret.json") << "secret";
  std::ofstream(outside.path / "x.json") << "x";
  fs::create_directories(root.path / "Json");
  // One link is to a file and the next to a whole folder, since a path can leave the root at its
  // last part or at one before it.
  fs::create_symlink(outside.path / "secret.json", root.path / "Json" / "Evil.json");
  fs::create_directory_symlink(outside.path, root.path / "Linked");
  Write("Json/Real.json", "real");
  fs::create_symlink(root.path / "Json" / "Real.json", root.path / "Json" / "Alias.json");
  LogCapture log;
  EXPECT_FALSE(ResourceStore::LoadText("Json/Evil"));
  EXPECT_FALSE(ResourceStore::LoadText("Linked/x"));
  // The linked folder holds two .json files, so 0 means the count did not follow the link.
  EXPECT_EQ(ResourceStore::CountText("Linked"), 0);
  EXPECT_TRUE(log.Has({"outside"}));
  // A link that stays inside is an ordinary resource.
  EXPECT_EQ(ResourceStore::LoadText("Json/Alias"), "real");
}

TEST_F(ResourceStoreTest, CountTextCountsTextResourcesDirectlyInTheFolder) {
  Write("Json/Checkpoint/Checkpoint_1.json", "{}");
  Write("Json/Checkpoint/Checkpoint_2.json", "{}");
  Write("Json/Checkpoint/Checkpoint_2.txt", "{}");  // same resource as the .json
  Write("Json/Checkpoint/Checkpoint_3.txt", "{}");
  Write("Json/Checkpoint/Picture.png", "not text");
  Write("Json/Checkpoint/Nested/Checkpoint_4.json", "{}");
  fs::create_directories(root.path / "Json/Checkpoint/Folder.json");  // a folder, not a file
  Write("Top.json", "{}");
  struct Case {
    const char* folder;
    int count;
  };
  // Json/Checkpoint gives 3: Checkpoint_1, Checkpoint_2 once for its two files, and Checkpoint_3.
  // The picture, the nested file and the folder named like a text add nothing. Json itself gives 0
  // because it holds only a subfolder.
  for (const Case& c : {Case{"Json/Checkpoint", 3}, Case{"Json/Checkpoint/", 3},
                        Case{"Json/Checkpoint/Nested", 1}, Case{"Json", 0}, Case{"", 1},
                        Case{"Json/Missing", 0}})
    EXPECT_EQ(ResourceStore::CountText(c.folder), c.count) << c.folder;
  LogCapture log;
  EXPECT_EQ(ResourceStore::CountText("../"), 0);
  EXPECT_TRUE(log.Has({"refused"}));
}

TEST_F(ResourceStoreTest, RootComesFromSetRootThenEnvironmentThenBuild) {
  // Undoes the fixture's SetRoot, which would otherwise win over the two sources tested first.
  ResourceStore::Reset();
  const char* old = std::getenv("VELVETCUE_RESOURCES");
  // Copied at once, because the pointer from getenv may no longer be valid after the variable is
  // changed.
  const std::string saved = old ? old : "";
  unsetenv("VELVETCUE_RESOURCES");
  EXPECT_EQ(ResourceStore::Root(), fs::path(VC_RESOURCES_DIR));
  // Root was already asked for above, so this also shows that the variable is read again and not
  // remembered from the first call.
  setenv("VELVETCUE_RESOURCES", root.path.c_str(), 1);
  EXPECT_EQ(ResourceStore::Root(), root.path);
  Write("Json/A.json", "env");
  EXPECT_EQ(ResourceStore::LoadText("Json/A"), "env");
  TempDir other;
  ResourceStore::SetRoot(other.path);
  EXPECT_EQ(ResourceStore::Root(), other.path);
  // An empty path takes the override away, and the environment decides again.
  ResourceStore::SetRoot({});
  EXPECT_EQ(ResourceStore::Root(), root.path);
  // The variable belongs to the whole process, so later tests need it back as it was. The checks
  // above are EXPECTs, which do not return early, so a failed one still gets here.
  if (old) setenv("VELVETCUE_RESOURCES", saved.c_str(), 1); else unsetenv("VELVETCUE_RESOURCES");
}

TEST_F(ResourceStoreTest, PicturesLoadFromPngAndAreCached) {
  WritePng("Textures/Ball_1.png", 6, 4);
  auto a = ResourceStore::LoadPicture("Textures/Ball_1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->w, 6);
  EXPECT_EQ(a->h, 4);
  // The same pointer, not just an equal picture, shows that the file was not decoded twice.
  EXPECT_EQ(ResourceStore::LoadPicture("Textures/Ball_1"), a);
  LogCapture log;
  EXPECT_EQ(ResourceStore::LoadPicture("Textures/Missing"), nullptr);
  // Has to be checked before the broken file is loaded, as both use the same capture: a missing
  // picture is silent, an unreadable one is logged.
  EXPECT_TRUE(log.lines.empty());
  Write("Textures/Broken.png", "this is not a png");
  EXPECT_EQ(ResourceStore::LoadPicture("Textures/Broken"), nullptr);
  EXPECT_TRUE(log.Has({"cannot read picture", "Broken.png"}));
}

TEST_F(ResourceStoreTest, GeneratedPicturesAreReachedByPathAndMadeOnce) {
  int calls = 0;
  // The generator holds a reference to the local counter, so this path must not be loaded once the
  // test body has ended.
  ResourceStore::RegisterGenerated("Textures/Cloth_1", [&] {
    ++calls;
    return MakeSurface(8, 8);
  });
  WritePng("Textures/Cloth_1.png", 2, 2);  // the generated art wins over a file
  auto a = ResourceStore::LoadPicture("Textures/Cloth_1");
  auto b = ResourceStore::LoadPicture("Textures/Cloth_1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->w, 8);
  EXPECT_EQ(a, b);
  EXPECT_EQ(calls, 1);
  // After the cache is cleared the generator runs again; an old handle stays valid.
  ResourceStore::ClearCache();
  auto c = ResourceStore::LoadPicture("Textures/Cloth_1");
  EXPECT_EQ(calls, 2);
  // The first handle is still held, so its surface cannot have been freed and its address reused;
  // different pointers really mean a second picture.
  EXPECT_NE(c, a);
  EXPECT_EQ(a->w, 8);

  ResourceStore::RegisterGenerated("Textures/Fails", [] { return nullptr; });
  LogCapture log;
  EXPECT_EQ(ResourceStore::LoadPicture("Textures/Fails"), nullptr);
  EXPECT_TRUE(log.Has({"Textures/Fails", "could not be made"}));
}

TEST_F(ResourceStoreTest, BytesComeFromGeneratorsOrTheFirstMatchingExtension) {
  Write("Audio/SE/hit.ogg", "ogg");
  Write("Audio/SE/hit.wav", "wav");
  // The order of the list decides, not the order in the folder: both files exist and .wav is asked
  // for first. In the next call .mp3 has no file, so the search moves on to .ogg.
  EXPECT_EQ(ResourceStore::LoadBytes("Audio/SE/hit", {".wav", ".ogg"}),
            ResourceStore::Bytes({'w', 'a', 'v'}));
  EXPECT_EQ(ResourceStore::LoadBytes("Audio/SE/hit", {".mp3", ".ogg"}),
            ResourceStore::Bytes({'o', 'g', 'g'}));
  EXPECT_FALSE(ResourceStore::LoadBytes("Audio/SE/hit", {".mp3"}));
  int calls = 0;
  // Registered after the files were already read under this path, and it still takes over from
  // them.
  ResourceStore::RegisterGeneratedBytes("Audio/SE/hit", [&] {
    ++calls;
    return ResourceStore::Bytes{1, 2, 3};
  });
  EXPECT_EQ(ResourceStore::LoadBytes("Audio/SE/hit", {".wav"}), ResourceStore::Bytes({1, 2, 3}));
  // With no extensions no file could match, yet the generator answers; it depends on the path
  // alone. The bytes are the kept ones, so the count stays at 1.
  EXPECT_EQ(ResourceStore::LoadBytes("Audio/SE/hit", {}), ResourceStore::Bytes({1, 2, 3}));
  EXPECT_EQ(calls, 1);
}

TEST_F(ResourceStoreTest, TakenGeneratedBytesAreHandedOverAndNotKept) {
  Write("Audio/SE/pop.wav", "wav");
  int calls = 0;
  ResourceStore::RegisterGeneratedBytes("Audio/SE/hit", [&] {
    ++calls;
    return ResourceStore::Bytes{1, 2, 3};
  });
  // Made ahead (kept), then taken: the taker gets the kept bytes and the store lets them go,
  // so the next load makes them again; a take of bytes not made yet makes them and keeps none.
  const struct {
    const char* step;
    bool take;
    int callsAfter;
  } steps[] = {{"made ahead", false, 1}, {"taken", true, 1},      {"taken again", true, 2},
               {"loaded", false, 3},     {"loaded again", false, 3}, {"forgotten, loaded", false, 4}};
  for (const auto& s : steps) {
    // Compared as std::string because == on two char pointers would compare addresses.
    if (std::string(s.step) == "forgotten, loaded") ResourceStore::ForgetBytes("Audio/SE/hit");
    auto bytes = s.take ? ResourceStore::TakeBytes("Audio/SE/hit", {".wav"})
                        : ResourceStore::LoadBytes("Audio/SE/hit", {".wav"});
    EXPECT_EQ(bytes, ResourceStore::Bytes({1, 2, 3})) << s.step;
    EXPECT_EQ(calls, s.callsAfter) << s.step;
  }
  // Files are read as by LoadBytes; nothing is kept of them either way.
  EXPECT_EQ(ResourceStore::TakeBytes("Audio/SE/pop", {".wav"}), ResourceStore::Bytes({'w', 'a', 'v'}));
  // Taking hands over the bytes only; the file stays, so a second take reads the same.
  EXPECT_EQ(ResourceStore::TakeBytes("Audio/SE/pop", {".wav"}), ResourceStore::Bytes({'w', 'a', 'v'}));
  EXPECT_FALSE(ResourceStore::TakeBytes("Audio/SE/none", {".wav"}));
  LogCapture log;
  EXPECT_FALSE(ResourceStore::TakeBytes("../outside", {".wav"}));
  EXPECT_FALSE(log.lines.empty());
}
