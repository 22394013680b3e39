/*
 * Draws shapes, sprites and whole-screen pictures through SDL, into a window or a surface in
 * memory. Three pieces of state run through the drawing methods: a clear of the screen is put off
 * until something needs it, draws made while signing are hashed instead of painted, and the boxes
 * drawn over a base picture are noted so that copying that picture again can repair just those. A
 * method that paints therefore handles signing first, then flushes the clear, then notes its box.
 * Present ends the frame.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TiledLine.h"
#include "platform/store/Log.h"

namespace plat {
namespace {

SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_BlendMode ToSdl(BlendMode m) {
  return m == BlendMode::Additive  ? SDL_BLENDMODE_ADD
         : m == BlendMode::Replace ? SDL_BLENDMODE_NONE
                                   : SDL_BLENDMODE_BLEND;
}

// A request above 2 wins; otherwise the count grows with the radius, so 50 gives 40 + 12 = 52,
// held within 12 to 96.
int SegmentsFor(double radius, int requested) {
  if (requested > 2) return requested;
  return std::clamp(int(radius * 0.8) + 12, 12, 96);
}

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// to a the point b lies; zero means all three are in line.
double Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The point is inside, or on an edge, unless the three cross products have mixed signs, so the
// triangle's winding does not matter.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon into triangle indices.
std::vector<int> Triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> idx(pts.size()), out;
  for (size_t i = 0; i < pts.size(); ++i) idx[i] = int(i);
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
    // Shoelace sum: its sign is the polygon's winding, which lets the corner test below work for
    // points given in either direction.
    area += a.x * b.y - b.x * a.y;
  }
  double sign = area >= 0 ? 1 : -1;
  size_t guard = 0;
  // Each pass clips one corner or leaves the loop, and the guard also bounds the number of passes
  // by the square of the point count.
  while (idx.size() > 3 && guard++ < pts.size() * pts.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      // Zero is skipped too: a corner in line with its neighbours would give a triangle without
      // area.
      if (Cross(pts[ia], pts[ib], pts[ic]) * sign <= 0) continue;  // reflex corner
      bool inside = false;
      // A corner may be cut off only if no other remaining point lies in its triangle; otherwise
      // the triangle would cover ground outside the polygon.
      for (int j : idx)
        if (j != ia && j != ib && j != ic && InTriangle(pts[j], pts[ia], pts[ib], pts[ic])) {
          inside = true;
          break;
        }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Removing the tip leaves a smaller polygon with the same winding, so five points end as
      // three triangles.
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate input: draw what was found
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

}  // namespace

// Makes the renderer in steps, storing each SDL object in `r` at once so that an early return
// releases it. Returns null on a bad size, when video does not start or when no renderer can be
// opened.
std::unique_ptr<Renderer> Renderer::Create(const Options& o) {
  if (o.width <= 0 || o.height <= 0) {
    Log::Error("Renderer: bad size " + std::to_string(o.width) + "x" + std::to_string(o.height));
    return nullptr;
  }
  // Must come before the video subsystem starts, which is when SDL picks its driver. A driver set
  // in the environment keeps priority.
  if (o.headless && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Renderer: cannot start video: ") + SDL_GetError());
    return nullptr;
  }
  IMG_Init(IMG_INIT_PNG);
  std::unique_ptr<Renderer> r(new Renderer());
  r->headless_ = o.headless;
  if (o.headless) {
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    r->description_ = "software (headless)";
  } else {
    Uint32 flags = (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (r->window_) r->OpenWindowRenderer(o);
  }
  if (!r->renderer_) {
    Log::Error(std::string("Renderer: cannot open: ") + SDL_GetError());
    return nullptr;  // the destructor releases whatever was made
  }
  if (!o.headless) Log::Info("Renderer: " + r->description_);
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->outputFormat_ = Uint32(SDL_PIXELFORMAT_RGBA32);
  SDL_RendererInfo info{};
  // Headless output is software by construction; for a window SDL's own flags decide. Restore and
  // OpenScreenPixels depend on this.
  r->software_ = r->surface_ || (SDL_GetRendererInfo(r->renderer_, &info) == 0 &&
                                  (info.flags & SDL_RENDERER_SOFTWARE));
  if (r->surface_)
    r->outputFormat_ = r->surface_->format->format;
  else if (r->software_)
    if (Uint32 f = SDL_GetWindowPixelFormat(r->window_); f != SDL_PIXELFORMAT_UNKNOWN)
      r->outputFormat_ = f;
  // SDL keeps this raw pointer, so the object must stay at its address until the destructor
  // removes the watch.
  SDL_AddEventWatch(&Renderer::WatchEvents, r.get());
  // Asks SDL for the real output size, which on a high-DPI screen can differ from the window size
  // requested.
  r->RefreshSize();
  return r;
}

// Looks for known software drivers in the lower-cased name. An empty name matches none, so an
// unidentified driver counts as hardware.
bool Renderer::IsSoftwareGl(const std::string& glRenderer) {
  std::string s = glRenderer;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (s.find(soft) != std::string::npos) return true;
  return false;
}

namespace {

// False when the system plainly has no graphics device for OpenGL to use (Linux: no device
// under /dev/dri or of the proprietary driver), so that OpenGL could only draw in software:
// asking the driver would load it for nothing.
bool MayHaveGraphicsDevice() {
#ifdef __linux__
  // With an error code, a missing directory yields an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    // A search pinned to position 0 is a prefix test: "card0" and "renderD128" both match.
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

}  // namespace

// Tries acceleration unless software was asked for, or Auto finds it pointless. Auto also gives up
// an OpenGL renderer whose driver draws in software, while Accelerated keeps it. Every path that
// does not return early ends in SDL's software renderer, and description_ records why.
void Renderer::OpenWindowRenderer(const Options& o) {
  const char* forced = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  // An empty value or "0" does not count as forcing software.
  if (o.choice == Choice::Auto && ((forced && *forced && std::string(forced) != "0") ||
                                   !MayHaveGraphicsDevice())) {
    description_ = "software (no graphics device: OpenGL would draw in software)";
  } else if (o.choice != Choice::Software) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (renderer_) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer_, &info);
      std::string name = info.name ? info.name : "?";
      // SDL's OpenGL renderers leave their context current: ask the driver what it is.
      std::string gl;
      using GetString = const unsigned char* (*)(unsigned);
      // For other back ends `gl` stays empty, which IsSoftwareGl does not take for software, so
      // they are kept.
      if (name.rfind("opengl", 0) == 0)
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
          if (const unsigned char* v = get(0x1F01 /* GL_RENDERER */))
            gl = reinterpret_cast<const char*>(v);
      const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      if (o.choice == Choice::Accelerated || !IsSoftwareGl(gl)) {
        description_ = "accelerated " + name + (gl.empty() ? "" : " (" + gl + ")") +
                       (vsync ? " with vsync" : " without vsync") +
                       (o.choice == Choice::Accelerated ? ", as asked" : "");
        return;
      }
      description_ = "software (the OpenGL driver " + gl + " draws in software)";
      // SDL allows one renderer per window, so this one must go before the software renderer can
      // be made.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    } else {
      description_ = std::string("software (no accelerated renderer: ") + SDL_GetError() + ")";
    }
  } else {
    description_ = "software, as asked";
  }
  // The window's own pixels, shown straight (not through an OpenGL texture).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

Renderer::Renderer() : textures_(std::make_unique<TextureCache>()) {}

// Textures go first, while the renderer they belong to still exists. The renderer then goes before
// the surface or window it draws into, and the video subsystem last.
Renderer::~Renderer() {
  dims_.clear();
  held_.clear();
  SDL_DelEventWatch(&Renderer::WatchEvents, this);
  textures_->Clear();
  alive_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// After a reset the contents of render targets are lost. The new epoch tells holders such as
// KeptPicture to paint again, and drawnAll_ rules out a partial restore of the screen. SDL ignores
// a watcher's return value.
int Renderer::WatchEvents(void* self, SDL_Event* e) {
  if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
    ++static_cast<Renderer*>(self)->targetsEpoch_;
    static_cast<Renderer*>(self)->drawnAll_ = true;
  }
  return 0;
}

void Renderer::RefreshSize() {
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
  SetContentArea({0, 0, double(outW_), double(outH_)});
}

// Sets the part of the output that drawing coordinates refer to. Boxes noted so far were measured
// in the old area, so drawnAll_ makes the next whole-screen copy a full one.
void Renderer::SetContentArea(Rect area) {
  drawnAll_ = true;
  area_ = area;
  width_ = int(area.width);
  height_ = int(area.height);
  // An area equal to the output uses SDL's default viewport instead of a fixed rectangle.
  bool whole = area.x == 0 && area.y == 0 && width_ == outW_ && height_ == outH_;
  SDL_Rect r{int(area.x), int(area.y), width_, height_};
  if (renderer_) SDL_RenderSetViewport(renderer_, whole ? nullptr : &r);
}

bool Renderer::SetTarget(Texture* target) {
  SDL_Texture* t = target ? target->sdl() : nullptr;
  // Refused here, because a null SDL texture would select the screen instead.
  if (target && !t) return false;
  FlushClear();  // it belongs to the screen
  if (SDL_SetRenderTarget(renderer_, t) != 0) {
    Log::Error(std::string("Renderer: cannot draw into the texture: ") + SDL_GetError());
    return false;
  }
  if (target) target->MarkChanged();
  return true;
}

void Renderer::SetClipRect(const Rect* clip) {
  if (signing_) {
    // Stands for "no clip" in the hash, so that it differs from an empty clip rectangle at the
    // origin.
    const Rect none{-1, -1, -1, -1};
    Fold(clip ? clip : &none, sizeof(Rect));
    return;
  }
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  // Rounds outwards so that partly covered pixels stay visible: x 1.5 with width 2 becomes pixels
  // 1 up to 4, a width of 3. A negative size ends as an empty clip.
  int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
  int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::Clear(Color c) {
  if (signing_) {
    Fold("clear", 5);
    Fold(&c, sizeof c);
    return;
  }
  // On the screen the clear is only remembered, since DrawCopy may cover all of it and drop it. A
  // texture target is cleared at once.
  if (!SDL_GetRenderTarget(renderer_)) {
    clearPending_ = true;
    clearColour_ = c;
    return;
  }
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(renderer_);
}

// Keeps a shared reference to the texture and stamps it with the current frame; a texture already
// held just gets a new stamp. Present lets go of those not stamped for more than kKeptIdleFrames
// frames.
void Renderer::HoldWhileDrawn(const std::shared_ptr<Texture>& texture) {
  if (!texture) return;
  for (Held& h : held_)
    if (h.texture == texture) {
      h.frame = frames_;
      return;
    }
  held_.push_back({texture, frames_});
}

void Renderer::FlushClear() const {
  if (!clearPending_) return;
  // Performs the remembered clear. It belongs to the screen, so a texture target is set aside for
  // the fill and selected again afterwards. Every pixel of the screen changes, which is why
  // drawnAll_ is set.
  clearPending_ = false;
  drawnAll_ = true;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (target) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_Color s = ToSdl(clearColour_);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(renderer_);
  if (target) SDL_SetRenderTarget(renderer_, target);
}

void Renderer::Present() {
  // A frame in which nothing was drawn after Clear must still show the clear colour.
  FlushClear();
  ++frames_;
  std::erase_if(held_, [this](const Held& h) { return frames_ - h.frame > kKeptIdleFrames; });
  if (!headless_) SDL_RenderPresent(renderer_);
}

void Renderer::SetBlendMode(BlendMode mode) {
  blend_ = mode;
  // While signing, blend_ alone changes, which several draws put into the hash; SDL's state is
  // left as it was.
  if (signing_) return;
  SDL_SetRenderDrawBlendMode(renderer_, ToSdl(mode));
}

// Starts a pass in which draws are hashed instead of painted. The fixed starting value makes equal
// sequences of draws give equal signatures.
void Renderer::BeginSignature() {
  signing_ = true;
  signature_ = 0x9E3779B97F4A7C15ull;
}

uint64_t Renderer::EndSignature() {
  signing_ = false;
  return signature_;
}

void Renderer::Fold(const void* data, size_t bytes) {
  // FNV-1a over whole 8-byte words (the tail byte by byte), enough to tell frames apart.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = signature_;
  constexpr uint64_t kPrime = 0x100000001B3ull;
  for (; bytes >= 8; bytes -= 8, p += 8) {
    // Copied out byte by byte because the data need not be aligned for a 64-bit read.
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kPrime;
    // Multiplication carries changes only towards higher bits; this brings them back down to the
    // low ones.
    h ^= h >> 29;
  }
  for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * kPrime;
  signature_ = h;
}

void Renderer::DrawGeometry(const Texture* texture, const std::vector<Vertex>& vertices,
                            const std::vector<int>& indices) {
  if (vertices.empty()) return;
  std::vector<SDL_Vertex> v(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& s = vertices[i];
    v[i].position = {float(s.pos.x), float(s.pos.y)};
    v[i].color = ToSdl(s.color);
    // Coordinates stay within one picture, so a repeating texture has to be built from separate
    // quads.
    v[i].tex_coord = {float(std::clamp(s.uv.x, 0.0, 1.0)), float(std::clamp(s.uv.y, 0.0, 1.0))};
  }
  // Hashes the converted vertices, so colour differences lost in rounding to 8 bits do not change
  // the signature.
  if (signing_) {
    const uint64_t head[2] = {texture ? texture->version() : 0, uint64_t(blend_)};
    Fold(head, sizeof head);
    Fold(v.data(), v.size() * sizeof(SDL_Vertex));
    Fold(indices.data(), indices.size() * sizeof(int));
    return;
  }
  FlushClear();
  SDL_Texture* t = texture ? texture->sdl() : nullptr;
  // Textured triangles blend by the texture's mode, plain ones by the renderer's draw mode, which
  // is why the shortcut below applies without a texture.
  if (t) SDL_SetTextureBlendMode(t, ToSdl(blend_));
  // Opaque shapes need no blending: the software renderer then fills each triangle straight
  // into the target instead of through a blended copy of its bounding box (the same pixels).
  bool opaque = !t && blend_ == BlendMode::Alpha &&
                std::all_of(v.begin(), v.end(), [](const SDL_Vertex& x) { return x.color.a == 255; });
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  if (Tracking()) {
    // The box around all vertices is worked out just when it will be noted.
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const SDL_Vertex& p : v) {
      x0 = std::min(x0, p.position.x);
      y0 = std::min(y0, p.position.y);
      x1 = std::max(x1, p.position.x);
      y1 = std::max(y1, p.position.y);
    }
    NoteDrawn(x0, y0, x1, y1);
  }
  // Without indices, every three vertices in turn form a triangle.
  SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()),
                     indices.empty() ? nullptr : indices.data(), int(indices.size()));
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
}

void Renderer::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  DrawGeometry(nullptr, {{a, color, {}}, {b, color, {}}, {c, color, {}}});
}

void Renderer::FillPolygon(const std::vector<Vec2>& points, Color color) {
  if (points.size() < 3) return;
  std::vector<Vertex> v;
  v.reserve(points.size());
  for (auto& p : points) v.push_back({p, color, {}});
  // Vertices are listed once and Triangulate supplies the indices, so concave outlines work as
  // long as the edges do not cross.
  DrawGeometry(nullptr, v, Triangulate(points));
}

void Renderer::FillRect(Rect r, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  if (signing_) {
    // The last number tells the kind of call (1 here, 2 in DrawSprite, 3 in DrawCopy, 4 in
    // DrawLight), so that the same rectangle drawn in different ways signs differently.
    const double head[2] = {double(blend_), 1};
    Fold(head, sizeof head);
    Fold(&r, sizeof r);
    Fold(&color, sizeof color);
    return;
  }
  FlushClear();
  NoteDrawn(r.x, r.y, r.x + r.width, r.y + r.height);
  // SDL's rectangle fill is far faster than triangles on the software renderer.
  SDL_Color s = ToSdl(color);
  // Large translucent areas take the texture route. When DrawDim returns false, the ordinary fill
  // below does the work.
  if (s.a < 255 && blend_ == BlendMode::Alpha && r.width * r.height >= kDimArea &&
      DrawDim(r, s))
    return;
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  // An opaque fill needs no blending: a plain fill is several times faster in software.
  bool opaque = s.a == 255 && blend_ == BlendMode::Alpha;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_FRect f{float(r.x), float(r.y), float(r.width), float(r.height)};
  SDL_RenderFillRectF(renderer_, &f);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend_));
}

// Blends a large area by copying a kept texture of one colour. Returns false only when that
// texture cannot be made.
bool Renderer::DrawDim(Rect r, SDL_Color c) {
  // Whole pixels: the texture is copied one to one.
  int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  // Rounds the edges rather than the size, so that neighbours meet: x 0.4 with width 1.2 runs from
  // 0 to 2.
  int w = int(std::lround(r.x + r.width)) - x0, h = int(std::lround(r.y + r.height)) - y0;
  // Nothing to paint counts as done, so the caller does not go on to fill.
  if (w <= 0 || h <= 0) return true;
  uint32_t rgb = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
  // Opacity is not part of the match, as it is set for each copy; a fading area therefore reuses
  // its texture.
  auto it = std::find_if(dims_.begin(), dims_.end(), [&](const Dim& d) {
    return d.w == w && d.h == h && d.rgb == rgb && d.texture && d.texture->sdl();
  });
  if (it == dims_.end()) {
    // A texture without an alpha channel in the output's byte order, blended by its alpha
    // modulation: SDL's fastest blending copy (a blended fill is about ten times slower).
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = 255;
    }
    auto tex = Texture::FromPixels(*this, w, h, px, false, /*opaque=*/true);
    if (!tex) return false;
    // The front entry is the one unused for longest.
    if (dims_.size() >= kDimTextures) dims_.erase(dims_.begin());
    dims_.push_back({w, h, rgb, std::move(tex)});
    it = dims_.end() - 1;
  } else if (it != dims_.end() - 1) {
    // With A, B, C kept and A wanted, the list becomes B, C, A.
    std::rotate(it, it + 1, dims_.end());  // most recently used last
    it = dims_.end() - 1;
  }
  SDL_Texture* t = it->texture->sdl();
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(t, c.a);
  SDL_Rect d{x0, y0, w, h};
  SDL_RenderCopy(renderer_, t, nullptr, &d);
  return true;
}

void Renderer::FillRoundedRect(Rect r, double radius, Color color) {
  // Whole pixels, so that the rectangles and the corner triangles meet without seams.
  double x0 = std::round(r.x), y0 = std::round(r.y);
  r = {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
  // At most half the shorter side, so that opposite corners cannot overlap, and whole so that the
  // pieces meet on pixel borders.
  radius = std::floor(std::clamp(radius, 0.0, std::min(r.width, r.height) / 2));
  if (radius < 1) return FillRect(r, color);
  // Three non-overlapping rectangles (so translucent colours blend once) and four corner fans.
  FillRect({r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
  FillRect({r.x, r.y + radius, radius, r.height - 2 * radius}, color);
  FillRect({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
  const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                           {r.x + r.width - radius, r.y + r.height - radius},
                           {r.x + radius, r.y + r.height - radius},
                           {r.x + radius, r.y + radius}};
  int steps = std::clamp(int(radius / 2), 3, 16);
  std::vector<Vertex> v;
  std::vector<int> idx;
  for (int c = 0; c < 4; ++c) {
    int base = int(v.size());
    v.push_back({centres[c], color, {}});
    for (int i = 0; i <= steps; ++i) {
      // Corner 0 sweeps from -90 to 0 degrees, which with y pointing down is the top right; the
      // others follow clockwise, in the order of `centres`.
      double a = (-90 + 90 * c + 90.0 * i / steps) * M_PI / 180;
      v.push_back({centres[c] + Vec2{std::cos(a), std::sin(a)} * radius, color, {}});
      // `base` is the corner's centre and the other two are neighbouring points on the rim; the
      // first rim point has no predecessor to pair with.
      if (i > 0) idx.insert(idx.end(), {base, base + i, base + i + 1});
    }
  }
  DrawGeometry(nullptr, v, idx);
}

void Renderer::FillCircle(Vec2 center, double radius, Color color, int segments) {
  FillRadial(center, radius, color, color, segments);
}

void Renderer::FillRadial(Vec2 center, double radius, Color inner, Color outer, int segments) {
  if (radius <= 0) return;
  int n = SegmentsFor(radius, segments);
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.push_back({center, inner, {}});
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    v.push_back({center + Vec2{std::cos(a), std::sin(a)} * radius, outer, {}});
    // Vertex 0 is the centre and 1 to n the rim. The remainder closes the fan: with n = 12 the
    // last triangle is 0, 12, 1.
    idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
  }
  DrawGeometry(nullptr, v, idx);
}

void Renderer::DrawCircle(Vec2 center, double radius, double width, Color color, int segments) {
  if (radius <= 0 || width <= 0) return;
  int n = SegmentsFor(radius, segments);
  // Held at zero so that a band wider than the diameter becomes a filled disc instead of folding
  // over.
  double r0 = std::max(0.0, radius - width * 0.5), r1 = radius + width * 0.5;
  std::vector<Vertex> v;
  std::vector<int> idx;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    Vec2 d{std::cos(a), std::sin(a)};
    v.push_back({center + d * r0, color, {}});
    v.push_back({center + d * r1, color, {}});
    int j = (i + 1) % n;
    // Points come in pairs, inner at 2i and outer at 2i + 1. Two triangles join each pair to the
    // next, and the last pair to the first.
    idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
  }
  DrawGeometry(nullptr, v, idx);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, double width, Color color) {
  // A translucent line goes in short pieces: the software renderer blends each triangle through
  // a copy of its bounding box, which for a long slanted line is mostly empty.
  DrawGeometry(nullptr, TiledLine::Build({a, b}, {color}, width, ToSdl(color).a < 255 ? 24 : 0));
}

void Renderer::DrawSprite(const Texture& texture, Rect dest, double degrees, Color tint) {
  if (!texture.sdl()) return;
  if (signing_) {
    const double head[4] = {double(texture.version()), double(blend_), degrees, 2};
    Fold(head, sizeof head);
    Fold(&dest, sizeof dest);
    Fold(&tint, sizeof tint);
    return;
  }
  FlushClear();
  if (Tracking()) {
    // A turned sprite stays within the circle through its corners.
    const double cx = dest.x + dest.width / 2, cy = dest.y + dest.height / 2;
    const double e = degrees == 0 ? 0 : std::hypot(dest.width, dest.height) / 2;
    const double hx = degrees == 0 ? dest.width / 2 : e, hy = degrees == 0 ? dest.height / 2 : e;
    NoteDrawn(cx - hx, cy - hy, cx + hx, cy + hy);
  }
  SDL_Color c = ToSdl(tint);
  SDL_SetTextureColorMod(texture.sdl(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture.sdl(), c.a);
  SDL_SetTextureBlendMode(texture.sdl(), ToSdl(blend_));
  SDL_FRect d{float(dest.x), float(dest.y), float(dest.width), float(dest.height)};
  const auto& parts = texture.shownParts();
  // Replace is excluded because it must also write the transparent pixels that the parts leave
  // out. Any scaling, turn or fraction of a pixel needs the whole picture copied.
  if (degrees == 0 && !parts.empty() && blend_ != BlendMode::Replace &&
      dest.width == texture.width() && dest.height == texture.height() &&
      dest.x == std::floor(dest.x) && dest.y == std::floor(dest.y) &&
      std::fabs(dest.x) < 1e6 && std::fabs(dest.y) < 1e6) {
    // Unscaled on whole pixels: only the parts that show (each pixel blends as in one copy).
    for (const PixelRect& p : parts) {
      const SDL_Rect s{p.x, p.y, p.w, p.h};
      const SDL_FRect to{float(dest.x + p.x), float(dest.y + p.y), float(p.w), float(p.h)};
      SDL_RenderCopyF(renderer_, texture.sdl(), &s, &to);
    }
  } else if (degrees == 0) {
    SDL_RenderCopyF(renderer_, texture.sdl(), nullptr, &d);  // the fast path
  } else
    SDL_RenderCopyExF(renderer_, texture.sdl(), nullptr, &d, degrees, nullptr, SDL_FLIP_NONE);
  // Tint and opacity stay with the SDL texture, so they are reset; DrawCopy sets neither and would
  // otherwise inherit them.
  SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.sdl(), 255);
}

void Renderer::DrawCopy(const Texture& texture, Rect dest, bool opaque, const Rect* source) {
  if (!texture.sdl()) return;
  if (signing_) {
    const Rect none{-1, -1, -1, -1};
    const double head[3] = {double(texture.version()), opaque ? 1.0 : 0.0, 3};
    Fold(head, sizeof head);
    Fold(&dest, sizeof dest);
    Fold(source ? source : &none, sizeof(Rect));
    return;
  }
  // An opaque copy over all of the screen hides what a clear just before it would fill, and
  // of the picture it last started from only what was drawn over it since needs copying.
  const bool opaqueOnAll = opaque && !source && area_.x == 0 && area_.y == 0 &&
                          width_ == outW_ && height_ == outH_ &&
                          !SDL_RenderIsClipEnabled(renderer_);
  // True when the picture covers the screen pixel for pixel. Such a copy can become the base that
  // Restore repairs later.
  const bool whole = opaqueOnAll && dest.x == 0 && dest.y == 0 && dest.width == width_ &&
                     dest.height == height_ && texture.width() == width_ &&
                     texture.height() == height_ && !SDL_GetRenderTarget(renderer_);
  // Dropped before the flush below, so that a clear nobody would see is not painted.
  if (whole || (clearPending_ && opaqueOnAll && dest.x <= 0 && dest.y <= 0 &&
                dest.x + dest.width >= width_ && dest.y + dest.height >= height_))
    clearPending_ = false;
  FlushClear();
  if (whole && Restore(texture)) return;
  NoteDrawn(dest.x, dest.y, dest.x + dest.width, dest.y + dest.height);
  if (whole) {
    // The screen now equals this picture. From here NoteDrawn collects what is painted over it,
    // and the version and pixel address let Restore check that both are still the same.
    drawn_.clear();
    drawnAll_ = !software_;  // only the software screen is restored in parts
    baseVersion_ = software_ ? texture.version() : 0;
    SDL_Surface* screen = ScreenSurface();
    basePixels_ = screen ? screen->pixels : nullptr;
  }
  SDL_SetTextureBlendMode(texture.sdl(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!source) {
    SDL_FRect d{float(dest.x), float(dest.y), float(dest.width), float(dest.height)};
    SDL_RenderCopyF(renderer_, texture.sdl(), nullptr, &d);
    return;
  }
  if (source->width <= 0 || source->height <= 0) return;
  // SDL copies whole source pixels and stretches a part it had to cut: take the whole pixels
  // around the part, inside the texture, and move the destination's edges with them.
  double kx = dest.width / source->width, ky = dest.height / source->height;
  double x0 = std::max(0.0, std::floor(source->x));
  double y0 = std::max(0.0, std::floor(source->y));
  double x1 = std::min(double(texture.width()), std::ceil(source->x + source->width));
  double y1 = std::min(double(texture.height()), std::ceil(source->y + source->height));
  // The requested part lies outside the texture.
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect s{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  // Source x 1.5 and width 2 drawn at x 10 with width 4 gives a factor of 2: pixels 1 to 4 are
  // copied to x 9 with width 6, so the wanted part still lands on 10 to 14.
  SDL_FRect d{float(dest.x + (x0 - source->x) * kx), float(dest.y + (y0 - source->y) * ky),
              float((x1 - x0) * kx), float((y1 - y0) * ky)};
  SDL_RenderCopyF(renderer_, texture.sdl(), &s, &d);
}

void Renderer::DrawTiledLine(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                             double width, const Texture* texture, double tileLength) {
  DrawGeometry(texture, TiledLine::Build(points, colors, width, texture ? tileLength : 0));
}

void Renderer::DrawLight(const Texture& texture, Rect source, Vec2 at) {
  if (!texture.sdl()) return;
  if (signing_) {
    const double head[2] = {double(texture.version()), 4};
    Fold(head, sizeof head);
    Fold(&source, sizeof source);
    Fold(&at, sizeof at);
    return;
  }
  FlushClear();
  SDL_Rect s{int(source.x), int(source.y), int(source.width), int(source.height)};
  // Takes its size from the source, so light is copied unscaled; fractions of positions and sizes
  // are cut off.
  SDL_Rect d{int(at.x), int(at.y), s.w, s.h};
  NoteDrawn(d.x, d.y, d.x + d.w, d.y + d.h);
  // The texture has no alpha: each pixel adds its colour bytes as they are.
  SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_ADD);
  SDL_RenderCopy(renderer_, texture.sdl(), &s, &d);
}

// Gives direct access to the software screen's pixels. A true result must be followed by
// CloseScreenPixels, and until then a second opening is refused. `reach` has to cover whatever the
// caller will write, since that box alone is noted for a later Restore.
bool Renderer::OpenScreenPixels(ScreenPixels* out, Rect reach) {
  if (!software_ || signing_ || opened_ || !renderer_ || SDL_GetRenderTarget(renderer_)) return false;
  SDL_Surface* s = ScreenSurface();
  // The caller steps through four-byte pixels, and the surface must be large enough for the whole
  // content area.
  if (!s || !s->format || s->format->BytesPerPixel != 4 || s->w < area_.x + width_ ||
      s->h < area_.y + height_)
    return false;
  FlushClear();
  SDL_RenderFlush(renderer_);  // whatever SDL still holds is on the pixels first
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  opened_ = s;
  NoteDrawn(reach.x, reach.y, reach.x + reach.width, reach.y + reach.height);
  // Moved to the content area's top left, so that the caller's coordinates start at 0; the pitch
  // remains that of the full surface.
  out->pixels = static_cast<uint8_t*>(s->pixels) + size_t(area_.y) * s->pitch + size_t(area_.x) * 4;
  out->pitch = s->pitch;
  out->shift[0] = s->format->Rshift;
  out->shift[1] = s->format->Gshift;
  out->shift[2] = s->format->Bshift;
  out->x0 = 0;
  out->y0 = 0;
  out->x1 = width_;
  out->y1 = height_;
  // The screen's own clip, as SDL keeps it apart from a render target's.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(renderer_, &c);
    // Intersects the area with the clip. The result can be empty, with x1 not above x0.
    out->x0 = std::max(out->x0, c.x);
    out->y0 = std::max(out->y0, c.y);
    out->x1 = std::min(out->x1, c.x + c.w);
    out->y1 = std::min(out->y1, c.y + c.h);
  }
  return true;
}

void Renderer::CloseScreenPixels() {
  // Does nothing when no pixels are open, for example after a refused opening.
  if (!opened_) return;
  if (SDL_MUSTLOCK(opened_)) SDL_UnlockSurface(opened_);
  opened_ = nullptr;
}

SDL_Surface* Renderer::ScreenSurface() const {
  if (surface_) return surface_;
  // This surface belongs to the window, so it is not freed here.
  return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

// Boxes matter only while a partial restore is still possible, and drawing into a texture does not
// touch the screen.
bool Renderer::Tracking() const { return !drawnAll_ && !SDL_GetRenderTarget(renderer_); }

void Renderer::NoteDrawn(double x0, double y0, double x1, double y1) {
  if (!Tracking()) return;
  if (!(x0 <= x1 && y0 <= y1) || drawn_.size() >= kMaxDrawn) {
    drawnAll_ = true;  // not a number, or too many to be worth it
    return;
  }
  // A pixel either side: SDL rounds and cuts places in its own ways.
  const double fx0 = std::max(0.0, std::floor(x0) - 1), fy0 = std::max(0.0, std::floor(y0) - 1);
  const double fx1 = std::min(double(width_), std::ceil(x1) + 1);
  const double fy1 = std::min(double(height_), std::ceil(y1) + 1);
  if (fx1 <= fx0 || fy1 <= fy0) return;  // off the screen
  // Kept relative to the content area: a span from 2.3 to 5.6 is noted as pixels 1 up to 7.
  drawn_.push_back({int(fx0), int(fy0), int(fx1 - fx0), int(fy1 - fy0)});
}

// Brings the screen back to the base picture by copying just the places drawn over since. It
// requires the same picture version and the same pixel memory; on false DrawCopy copies
// everything.
bool Renderer::Restore(const Texture& base) {
  if (!software_ || drawnAll_ || baseVersion_ != base.version()) return false;
  SDL_Surface* screen = ScreenSurface();
  if (!screen || !screen->pixels || screen->pixels != basePixels_) return false;
  // The boxes' cells of a coarse grid, copied as runs of cells along each row of them (a run
  // of the same cells in the rows below joins it), so that overlapping boxes copy their
  // pixels once and a tall box is one copy.
  constexpr int kCell = 16;
  // Rounded up so that a partial cell at the edge counts: a width of 100 needs 7 cells.
  const int cw = (width_ + kCell - 1) / kCell, ch = (height_ + kCell - 1) / kCell;
  std::vector<uint8_t>& cells = restoreCells_;
  cells.assign(size_t(cw) * ch, 0);
  for (const PixelRect& b : drawn_)
    for (int y = b.y / kCell; y <= (b.y + b.h - 1) / kCell && y < ch; ++y)
      for (int x = b.x / kCell; x <= (b.x + b.w - 1) / kCell && x < cw; ++x)
        cells[size_t(y) * cw + x] = 1;
  SDL_SetTextureBlendMode(base.sdl(), SDL_BLENDMODE_NONE);
  auto copy = [&](const PixelRect& c) {  // in cells
    // Cuts the last cell at the screen's edge; at width 100, cell 6 starts at 96 and is 4 pixels
    // wide.
    SDL_Rect r{c.x * kCell, c.y * kCell, std::min((c.x + c.w) * kCell, width_) - c.x * kCell,
               std::min((c.y + c.h) * kCell, height_) - c.y * kCell};
    SDL_RenderCopy(renderer_, base.sdl(), &r, &r);
  };
  std::vector<PixelRect>& open = restoreOpen_;  // runs reaching the row above, in cells
  std::vector<PixelRect>& next = restoreNext_;
  open.clear();
  // Goes one row past the end. That row has no runs, so whatever is still open is copied there.
  for (int y = 0; y <= ch; ++y) {
    next.clear();
    for (int x = 0; y < ch && x < cw;) {
      if (!cells[size_t(y) * cw + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < cw && cells[size_t(y) * cw + end]) ++end;
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const PixelRect& o) { return o.x == x && o.w == end - x; });
      if (same != open.end()) {
        next.push_back({x, same->y, end - x, same->h + 1});
        // A width of zero marks the run as continued in `next`, so the loop below does not copy it
        // early.
        same->w = 0;  // carried on
      } else {
        next.push_back({x, y, end - x, 1});
      }
      x = end;
    }
    for (const PixelRect& o : open)
      if (o.w > 0) copy(o);
    open.swap(next);
  }
  // The screen matches the base again, so the notes start afresh.
  drawn_.clear();
  return true;
}

// Returns a new surface the size of the content area, which the caller must free, or null on
// failure. The waiting clear is painted first, as the pixels would otherwise still show the
// earlier picture.
SDL_Surface* Renderer::ReadPixels() const {
  FlushClear();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Renderer::Screenshot(const std::string& path) const {
  SDL_Surface* s = ReadPixels();
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("Renderer: cannot write screenshot " + path + ": " + IMG_GetError());
  // The surface from ReadPixels is owned here and released whether or not the file was written.
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace plat
