#pragma once
// Drawing surface of the game: an SDL window with an accelerated renderer, or a headless
// software renderer drawing into a memory surface of fixed size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ShownParts.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;
struct SDL_Color;

namespace plat {

class Texture;
class TextureCache;

/// How drawn pixels combine with what is already there; Replace writes them as they are, alpha
/// included (for painting a picture into a texture that is blended later).
enum class BlendMode { Alpha, Additive, Replace };

/// One vertex of a drawn triangle: screen position in pixels, colour, texture coordinate in [0,1].
struct Vertex {
  Vec2 pos;
  Color color;
  Vec2 uv;
};

/// Owns the SDL video subsystem use, the window (if any) and the SDL renderer.
/// Every coordinate is in output pixels, origin top-left, y down.
class Renderer {
 public:
  /// Which renderer draws a window: Auto takes the accelerated one unless its OpenGL driver is
  /// itself software (then SDL's software renderer is cheaper in time and memory).
  enum class Choice { Auto, Accelerated, Software };

  /// How to open the renderer.
  struct Options {
    std::string title = "Velvet Cue";
    int width = 720;  ///< window or surface size in pixels
    int height = 1280;
    bool headless = false;  ///< software renderer on a memory surface, no window, no vsync
    bool vsync = true;      ///< window mode only
    bool resizable = true;  ///< window mode only
    bool hidden = false;    ///< window mode: created hidden (shown once it is sized and placed)
    Choice choice = Choice::Auto;  ///< window mode only
  };

  /// True when an OpenGL renderer string names a driver that draws in software.
  static bool IsSoftwareGl(const std::string& glRenderer);

  /// Opens a renderer; nullptr (with a log line) when SDL cannot provide one.
  static std::unique_ptr<Renderer> Create(const Options& options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Size in pixels of what the game draws on: the content area (see SetContentArea), by
  /// default the whole output (the window's drawable size, or the headless surface).
  int width() const { return width_; }
  int height() const { return height_; }
  bool headless() const { return headless_; }
  /// True when SDL's software renderer draws (headless, or a window without a usable GPU).
  bool software() const { return software_; }
  /// What draws and why it was chosen (for the log and the tools), e.g. "software (the OpenGL
  /// driver llvmpipe draws in software)".
  const std::string& description() const { return description_; }
  /// The SDL objects, for input and platform code; the window is null when headless.
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  /// A token that expires when the renderer is destroyed (textures check it before freeing).
  std::weak_ptr<void> aliveToken() const { return alive_; }
  /// Shared textures by name (generated art), freed with the renderer.
  TextureCache& textures() { return *textures_; }
  /// Re-reads the output size after a window resize (the content area becomes all of it).
  void RefreshSize();
  /// The SDL pixel format to draw pictures of the output in: the software renderer's own
  /// surface format (SDL's blending differs slightly between formats), else RGBA32.
  uint32_t outputFormat() const { return outputFormat_; }
  /// The whole output in pixels.
  int outputWidth() const { return outW_; }
  int outputHeight() const { return outH_; }
  /// Draws only into `area` of the output from now on, its top-left the origin (bars beside a
  /// portrait game in a wide window); Clear still fills the whole output.
  void SetContentArea(Rect area);
  /// Where the content area lies in the output.
  Rect contentArea() const { return area_; }

  /// Draws into `target` (made with Texture::CreateTarget) until called again with nullptr,
  /// which draws to the screen again. Caching a static picture this way saves redrawing it.
  bool SetTarget(Texture* target);
  /// Changes whenever the renderer lost the contents of its render targets (a device reset):
  /// pictures cached in targets must then be drawn again.
  unsigned targetsEpoch() const { return targetsEpoch_; }
  /// Whether pictures are kept and reused: still interface images in textures of their own
  /// size (KeptPicture), scaled texts from one texture, rings and the cue from their painted
  /// textures. On by default; off draws everything straight every frame (to compare the two).
  void SetKeepPictures(bool on) { keepPictures_ = on; }
  bool keepPictures() const { return keepPictures_; }
  /// Holds a kept picture's texture while the picture is drawn (each draw calls this). Present
  /// lets go of the textures not drawn for kKeptIdleFrames frames: a picture that left the
  /// screen (its window closed, faded out, under a transparent group) holds no memory, and is
  /// painted again when it comes back.
  void HoldWhileDrawn(const std::shared_ptr<Texture>& texture);
  static constexpr uint64_t kKeptIdleFrames = 120;
  /// Kept pictures' textures held now.
  size_t heldTextures() const { return held_.size(); }
  /// Limits drawing to a rectangle of the current target (pixels, x/y its top-left corner);
  /// nullptr draws everywhere again.
  void SetClipRect(const Rect* clip);

  /// Fills the whole target with `c` (no blending). On the screen the fill waits for the next
  /// drawing and is left out when that is an opaque copy covering the whole output.
  void Clear(Color c);
  /// Shows the frame (window mode); headless frames stay in the surface.
  void Present();
  /// How many frames were presented so far: caches tell what the frame being drawn uses.
  uint64_t frames() const { return frames_; }
  /// Blend mode of everything drawn after it, shapes and textures alike (default Alpha).
  void SetBlendMode(BlendMode mode);
  BlendMode blendMode() const { return blend_; }

  /// Filled shapes in one colour.
  void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  /// Fills a simple polygon (convex or concave, either winding).
  void FillPolygon(const std::vector<Vec2>& points, Color color);
  void FillRect(Rect r, Color color);
  /// A rectangle with corners rounded by `radius` pixels.
  void FillRoundedRect(Rect r, double radius, Color color);
  /// A filled disc; `segments` 0 picks a count from the radius.
  void FillCircle(Vec2 center, double radius, Color color, int segments = 0);
  /// A disc whose colour goes from `inner` at the centre to `outer` at the rim.
  void FillRadial(Vec2 center, double radius, Color inner, Color outer, int segments = 0);
  /// A circle outline of the given stroke width.
  void DrawCircle(Vec2 center, double radius, double width, Color color, int segments = 0);
  /// A straight stroke of the given width.
  void DrawLine(Vec2 a, Vec2 b, double width, Color color);
  /// Textured (or plain when `texture` is null), vertex-coloured triangles; `indices` empty means
  /// consecutive triples. UVs outside [0,1] are clamped (SDL rejects them).
  void DrawGeometry(const Texture* texture, const std::vector<Vertex>& vertices,
                    const std::vector<int>& indices = {});
  /// A texture into `dest`, rotated by `degrees` clockwise around the rectangle's centre,
  /// multiplied by `tint` (its alpha is the sprite's opacity).
  void DrawSprite(const Texture& texture, Rect dest, double degrees = 0,
                  Color tint = Color::White());
  /// A texture copied into `dest` untinted; `opaque` copies without blending (the fast copy
  /// of a picture that covers its rectangle). An opaque copy of a whole-screen picture onto
  /// the software renderer's screen, when the screen last started from the same picture,
  /// copies only where something was drawn over it since (the screen keeps its pixels). `source`: only that part of the texture (texture
  /// pixels, fractions allowed; what lies beyond the texture is left out, not stretched).
  void DrawCopy(const Texture& texture, Rect dest, bool opaque, const Rect* source = nullptr);
  /// A polyline of `width` through `points` with a texture repeated every `tileLength` pixels
  /// along it; `colors` gives a colour per point (empty: white, one: uniform).
  void DrawTiledLine(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                     double width, const Texture* texture, double tileLength);

  /// Adds the colour bytes of `source` of `texture` (whole pixels) to the target, unscaled,
  /// with its top-left corner at `at` (a painted light).
  void DrawLight(const Texture& texture, Rect source, Vec2 at);

  /// The screen's pixels, for light added straight into them (RingLight).
  struct ScreenPixels {
    uint8_t* pixels = nullptr;  ///< the content area's top-left pixel
    int pitch = 0;              ///< bytes from one row to the next
    int shift[3] = {0, 0, 0};   ///< bit positions of red, green and blue in a 32-bit pixel
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< what may be drawn (content area and clip)
  };
  /// Opens the screen's pixels to be written directly, within `reach` (content pixels): only
  /// the software renderer drawing onto the screen (no target) in a 32-bit format; false
  /// otherwise (draw through SDL). What was drawn before is on them; call CloseScreenPixels
  /// before drawing anything else.
  bool OpenScreenPixels(ScreenPixels* out, Rect reach);
  void CloseScreenPixels();

  /// While a signature is taken, the drawing calls draw nothing: each folds what it would draw
  /// (places, colours, textures and their versions, blend mode, clip) into a 64-bit hash, so
  /// two passes with equal signatures draw the same pixels. Kept pictures (KeptPicture,
  /// CachedLayer, RingLight) fold what decides their pixels instead of painting.
  void BeginSignature();
  /// Ends the signature being taken and returns it.
  uint64_t EndSignature();
  bool signing() const { return signing_; }
  /// Folds `bytes` bytes at `data` into the signature being taken.
  void Fold(const void* data, size_t bytes);

  /// Reads back the current frame (call before Present in window mode). RGBA surface or nullptr.
  SDL_Surface* ReadPixels() const;
  /// Writes the current frame to a PNG file; false (with a log line) on failure.
  bool Screenshot(const std::string& path) const;

 private:
  Renderer();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  int width_ = 0, height_ = 0;
  int outW_ = 0, outH_ = 0;
  Rect area_;
  bool headless_ = false;
  bool software_ = false;
  SDL_Surface* opened_ = nullptr;  // the screen surface OpenScreenPixels locked
  uint32_t outputFormat_ = 0;
  std::string description_;
  BlendMode blend_ = BlendMode::Alpha;
  unsigned targetsEpoch_ = 0;
  bool keepPictures_ = true;
  // A clear of the screen not done yet (see Clear).
  mutable bool clearPending_ = false;
  Color clearColour_;
  void FlushClear() const;
  bool signing_ = false;
  uint64_t signature_ = 0;
  uint64_t frames_ = 0;
  // Large translucent fills (window dims) are copies of solid textures kept here.
  static constexpr double kDimArea = 256 * 256;
  static constexpr size_t kDimTextures = 2;
  struct Dim {
    int w = 0, h = 0;
    uint32_t rgb = 0;
    std::shared_ptr<Texture> texture;
  };
  std::vector<Dim> dims_;
  struct Held {
    std::shared_ptr<Texture> texture;
    uint64_t frame = 0;  // frames() when last drawn
  };
  std::vector<Held> held_;
  bool DrawDim(Rect r, SDL_Color c);
  // What was drawn onto the screen since its last opaque copy of a whole-screen picture
  // (the kept table, a kept frame): the next copy of the same picture restores only that.
  uint64_t baseVersion_ = 0;          // that picture's version; 0: none
  const void* basePixels_ = nullptr;  // the screen's pixels then (a new window surface differs)
  mutable bool drawnAll_ = true;      // anything may have changed since
  std::vector<PixelRect> drawn_;      // else: the boxes drawn since (content pixels)
  static constexpr size_t kMaxDrawn = 1024;
  // Restore's working lists, kept so that a frame allocates nothing.
  std::vector<uint8_t> restoreCells_;
  std::vector<PixelRect> restoreOpen_, restoreNext_;
  // The pixels the software screen draws into: its own surface, or else the window's.
  SDL_Surface* ScreenSurface() const;
  // Draws onto the screen are being noted (the software screen, since its last whole copy).
  bool Tracking() const;
  // Notes a draw's reach (content pixels) when it goes onto the screen.
  void NoteDrawn(double x0, double y0, double x1, double y1);
  // Copies `base` only where the screen was drawn on since it was copied whole; false when
  // it must be copied whole.
  bool Restore(const Texture& base);
  // Opens the window's renderer as `o.choice` says and describes it.
  void OpenWindowRenderer(const Options& o);
  static int WatchEvents(void* self, SDL_Event* e);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<TextureCache> textures_;
};

}  // namespace plat
