#include "platform/ui_render/ui_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/compat/worker_threads.h"
#include "platform/log/log.h"
#include "platform/raster/system_font.h"
#include "platform/raster/text_layout.h"
#include "platform/ui_render/plain_gradient.h"

namespace qv::ui_render {
namespace {

constexpr int kMaxSpritePixels = 2048;
constexpr int kMaxFontPixels = 400;
constexpr int kSpriteTextureKeepFrames = 600;
constexpr std::size_t kUploadPixelsPerFrame = std::size_t{1280} * 720;

glm::vec4 rgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

std::optional<render::Rect> clipOf(const std::optional<ui::Rect>& clip) {
  if (!clip) return std::nullopt;
  return render::Rect{clip->x, clip->y, clip->width, clip->height};
}

render::Image toRenderImage(const raster::Image& image) {
  render::Image out;
  out.width = image.width();
  out.height = image.height();
  out.pixels = image.bytes();
  return out;
}

bool everyPixelOpaque(const render::Image& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 255) return false;
  }
  return true;
}

render::CoverageView coverageOf(const raster::AlphaImage& alpha) {
  const auto bytes = static_cast<std::size_t>(alpha.width()) * alpha.height();
  return {alpha.width(), alpha.height(), {alpha.data(), bytes}};
}

raster::HAlign hAlignOf(ui::TextAlign a) {
  const glm::vec2 f = ui::alignmentFractions(a);
  if (f.x < 0.25f) return raster::HAlign::left;
  if (f.x > 0.75f) return raster::HAlign::right;
  return raster::HAlign::centre;
}

raster::VAlign vAlignOf(ui::TextAlign a) {
  const glm::vec2 f = ui::alignmentFractions(a);
  if (f.y < 0.25f) return raster::VAlign::top;
  if (f.y > 0.75f) return raster::VAlign::bottom;
  return raster::VAlign::middle;
}

// A quad for a rect turned about `pivot`: the same rect turned about its own centre, moved.
render::Rect turnedAboutPivot(const ui::Rect& r, float rotation, glm::vec2 pivot) {
  const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const glm::vec2 d = centre - pivot;
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  // Clockwise on screen with y down is the usual rotation matrix.
  const glm::vec2 moved = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  return {moved.x - r.width * 0.5f, moved.y - r.height * 0.5f, r.width, r.height};
}

// The rect's size without what an animation adds (a scale of 0 leaves it as drawn).
glm::vec2 restingSize(const ui::RectItem& item) {
  const glm::vec2 scale = item.animationScale;
  const glm::vec2 size(item.rect.width, item.rect.height);
  return {scale.x > 0.0f ? size.x / scale.x : size.x, scale.y > 0.0f ? size.y / scale.y : size.y};
}

// Whether the quad covers every pixel of the window (and its clip does not cut it).
bool fillsWindow(const render::Quad2D& q, glm::vec2 window) {
  const auto covers = [&](const render::Rect& r) {
    constexpr float kSlack = 0.5f;
    return r.x <= kSlack && r.y <= kSlack && r.x + r.width >= window.x - kSlack &&
           r.y + r.height >= window.y - kSlack;
  };
  return window.x > 0.0f && window.y > 0.0f && covers(q.dest) && (!q.clip || covers(*q.clip));
}

// Work for a worker thread; where there are none (the web build) it is done here and now, and
// the next frame takes its result.
template <class Work>
auto onWorker(Work work) -> std::future<decltype(work())> {
  if (kWorkerThreads) {
    try {
      return std::async(std::launch::async, work);  // a copy: the fallback needs it
    } catch (const std::system_error&) {
      // no thread to be had: done here, as below
    }
  }
  auto done = std::async(std::launch::deferred, std::move(work));
  done.wait();
  return done;
}

std::unique_ptr<raster::GlyphAtlas> makeAtlas(const std::tuple<bool, int, int>& key) {
  const auto& [bold, pixelSize, outlinePx] = key;
  raster::GlyphAtlasOptions options;
  options.outlinePx = outlinePx;
  return std::make_unique<raster::GlyphAtlas>(raster::systemFont(raster::kUiFontFamily, bold),
                                              pixelSize, options);
}

}  // namespace

UiRenderer::UiRenderer(render::Renderer& renderer, const SpriteLibrary& sprites)
    : renderer_(renderer), sprites_(sprites) {}

UiRenderer::~UiRenderer() {
  if (rastering_.valid()) rastering_.wait();  // the worker reads the cache
  if (makingAtlases_.valid()) makingAtlases_.wait();
  for (auto& [key, tex] : spriteTextures_) renderer_.destroyTexture(tex.texture);
  for (auto& [key, a] : atlases_) renderer_.destroyTexture(a.texture);
}

std::optional<glm::vec2> UiRenderer::spriteSize(std::string_view name) const {
  // Vector sprites have no pixel size; a square unit box is their natural shape.
  if (!sprites_.contains(name)) return std::nullopt;
  return glm::vec2(1.0f, 1.0f);
}

const UiRenderer::SpriteTexture* UiRenderer::spriteTexture(const std::string& name, int width,
                                                           int height, bool& pending) {
  pending = false;
  const raster::SpriteDesc* desc = sprites_.find(name);
  if (!desc) return nullptr;
  // A soft picture is made smaller and stretched over the rect.
  width = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * desc->detail)), 1,
                     kMaxSpritePixels);
  height = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * desc->detail)), 1,
                      kMaxSpritePixels);
  auto key = std::make_tuple(name, width, height);
  auto it = spriteTextures_.find(key);
  if (it == spriteTextures_.end()) {
    if (background_) {
      pending = true;
      if (queued_.insert(key).second) wanted_.push_back(std::move(key));
      return nullptr;
    }
    // The texture is the picture from now on: no CPU copy is kept beside it.
    const auto image = cache_.take(name, *desc, width, height);
    if (!image) return nullptr;
    const render::Image pixels = toRenderImage(*image);
    return upload(std::move(key), pixels, everyPixelOpaque(pixels));
  }
  it->second.lastUsedFrame = frame_;
  return &it->second;
}

const UiRenderer::SpriteTexture* UiRenderer::upload(SpriteKey key, const render::Image& pixels,
                                                    bool opaque) {
  const render::TextureId id = renderer_.createTexture(pixels, render::TextureFilter::linear);
  return &spriteTextures_.insert_or_assign(std::move(key), SpriteTexture{id, frame_, opaque})
              .first->second;
}

void UiRenderer::takeRastered() {
  if (rastering_.valid() &&
      rastering_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    for (Rastered& r : rastering_.get()) toUpload_.push_back(std::move(r));
  }
  // A new screen's sprites arrive together, and uploading them all would cost one frame
  // several milliseconds: a window's worth of pixels a frame, the rest on the next ones.
  std::size_t pixels = 0;
  std::size_t taken = 0;
  for (; taken < toUpload_.size() && (taken == 0 || pixels < kUploadPixelsPerFrame); ++taken) {
    Rastered& r = toUpload_[taken];
    queued_.erase(r.key);
    if (!r.pixels) continue;
    pixels +=
        static_cast<std::size_t>(r.pixels->width) * static_cast<std::size_t>(r.pixels->height);
    upload(std::move(r.key), *r.pixels, r.opaque);
  }
  toUpload_.erase(toUpload_.begin(), toUpload_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void UiRenderer::startRasterizing() {
  if (rastering_.valid() || wanted_.empty()) return;
  std::vector<std::pair<SpriteKey, const raster::SpriteDesc*>> work;
  for (SpriteKey& key : wanted_) {
    const raster::SpriteDesc* desc = sprites_.find(std::get<0>(key));
    work.emplace_back(std::move(key), desc);
  }
  wanted_.clear();
  // The cache is thread-safe and the descriptions outlive this renderer.
  rastering_ = onWorker([this, work = std::move(work)] {
    std::vector<Rastered> out;
    for (const auto& [key, desc] : work) {
      const auto& [name, width, height] = key;
      Rastered done{key, std::nullopt, false};
      try {
        if (const auto image = cache_.take(name, *desc, width, height)) {
          done.pixels = toRenderImage(*image);
          done.opaque = everyPixelOpaque(*done.pixels);
        }
      } catch (const std::exception& e) {
        log::errorf("ui drawing: {}", e.what());
      }
      out.push_back(std::move(done));
    }
    return out;
  });
}

void UiRenderer::takeMadeAtlases() {
  if (!makingAtlases_.valid() ||
      makingAtlases_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  for (auto& [key, glyphs] : makingAtlases_.get()) {
    atlasesInMaking_.erase(key);
    if (!glyphs) continue;  // its failure is in the log; the next text asks again
    Atlas a;
    a.glyphs = std::move(glyphs);
    atlases_.insert_or_assign(key, std::move(a));
  }
}

void UiRenderer::startMakingAtlases() {
  if (makingAtlases_.valid() || wantedAtlases_.empty()) return;
  auto work = std::move(wantedAtlases_);
  wantedAtlases_.clear();
  for (const auto& [key, texts] : work) atlasesInMaking_.insert(key);
  // The fonts are shared and immutable; each atlas belongs to the worker until it is taken.
  makingAtlases_ = onWorker([work = std::move(work)] {
    MadeAtlases out;
    for (const auto& [key, texts] : work) {
      std::unique_ptr<raster::GlyphAtlas> glyphs;
      try {
        glyphs = makeAtlas(key);
        glyphs->addGlyphs(texts);
      } catch (const std::exception& e) {
        log::errorf("ui drawing: {}", e.what());
        glyphs.reset();
      }
      out.emplace_back(key, std::move(glyphs));
    }
    return out;
  });
}

void UiRenderer::evictUnusedSprites() {
  // A window resize leaves every sprite at new sizes; old textures go after a while unused.
  for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
    if (frame_ - it->second.lastUsedFrame > kSpriteTextureKeepFrames) {
      renderer_.destroyTexture(it->second.texture);
      it = spriteTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiRenderer::addRect(const ui::DrawList& list, const ui::RectItem& item) {
  const auto tris = list.triangles(item);
  if (tris.empty()) return;
  glm::vec2 lo = tris[0].position, hi = tris[0].position;
  glm::vec2 uvLo = tris[0].uv, uvHi = tris[0].uv;
  for (const auto& v : tris) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    uvLo = glm::min(uvLo, v.uv);
    uvHi = glm::max(uvHi, v.uv);
  }
  render::Quad2D q;
  const bool upright = std::fabs(item.rotation) < 1e-6f;
  if (upright) {
    // The cut geometry of a straight fill is a rectangle: draw exactly that part.
    q.dest = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    q.uv = {uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y};
  } else {
    q.dest = turnedAboutPivot(item.rect, item.rotation, item.pivot);
    q.rotation = item.rotation;
  }
  if (q.dest.width < 0.5f || q.dest.height < 0.5f) return;
  const glm::vec4 colour = rgba(item.color);
  q.colors = {colour, colour, colour, colour};
  q.clip = clipOf(item.clip);
  bool opaque = colour.a >= 1.0f;
  const raster::SpriteDesc* desc = item.sprite.empty() ? nullptr : sprites_.find(item.sprite);
  const auto gradient =
      desc ? plainGradientCorners(*desc, {item.rect.width, item.rect.height}, q.uv) : std::nullopt;
  if (gradient) {
    for (std::size_t corner = 0; corner < q.colors.size(); ++corner) {
      q.colors[corner] = colour * (*gradient)[corner];
    }
  } else if (!item.sprite.empty()) {
    bool pending = false;
    const glm::vec2 atRest = restingSize(item);
    const SpriteTexture* texture =
        spriteTexture(item.sprite, static_cast<int>(std::lround(atRest.x)),
                      static_cast<int>(std::lround(atRest.y)), pending);
    if (pending) return;
    if (texture) q.texture = texture->texture;
    opaque = opaque && (!texture || texture->opaque);
  }
  // Painter's order: nothing drawn so far would show through this one.
  if (opaque && upright && fillsWindow(q, list.windowSize)) quads_.clear();
  quads_.push_back(q);
}

UiRenderer::Atlas* UiRenderer::atlas(const AtlasKey& key, const std::string& text) {
  if (auto it = atlases_.find(key); it != atlases_.end()) return &it->second;
  if (background_) {
    // Glyphs the text needs beyond those the worker makes are added when it is first drawn.
    if (!atlasesInMaking_.contains(key)) wantedAtlases_[key] += text;
    return nullptr;
  }
  Atlas a;
  a.glyphs = makeAtlas(key);
  return &atlases_.emplace(key, std::move(a)).first->second;
}

void UiRenderer::upload(Atlas& a) {
  if (a.uploaded == a.glyphs->version() && a.texture) return;
  // Straight from the atlas' own bytes: no widened copy on the way.
  const render::CoverageView image = coverageOf(a.glyphs->image());
  if (!a.texture) {
    a.texture = renderer_.createCoverageTexture(image, render::TextureFilter::linear);
  } else {
    renderer_.updateCoverageTexture(a.texture, image);
  }
  a.uploaded = a.glyphs->version();
}

void UiRenderer::addText(const ui::TextItem& item) {
  const int px = std::clamp(static_cast<int>(std::lround(item.fontPixelSize)), 1, kMaxFontPixels);
  const int outline = std::clamp(static_cast<int>(std::lround(item.outlinePixelWidth)), 0, 8);
  Atlas* found = atlas({item.bold, px, outline}, item.text);
  if (found == nullptr) return;
  Atlas& a = *found;
  raster::TextLayoutOptions options;
  options.boxWidth = std::max(item.rect.width, 0.0f);
  options.boxHeight = std::max(item.rect.height, 0.0f);
  options.hAlign = hAlignOf(item.alignment);
  options.vAlign = vAlignOf(item.alignment);
  options.wrap = item.wrap;
  options.bestFit = true;
  raster::TextLayout layout = raster::layoutText(item.text, *a.glyphs, options);
  upload(a);
  raster::refreshUvs(layout, *a.glyphs);
  auto glyphQuad = [&](const raster::Rect& dst, const raster::Rect& uv, glm::vec2 shift,
                       const glm::vec4& colour) {
    render::Quad2D q;
    q.dest = {item.rect.x + dst.x + shift.x, item.rect.y + dst.y + shift.y, dst.w, dst.h};
    q.uv = {uv.x, uv.y, uv.w, uv.h};
    q.texture = a.texture;
    q.colors = {colour, colour, colour, colour};
    q.clip = clipOf(item.clip);
    quads_.push_back(q);
  };
  if (item.shadowColor.a > 0.0f) {
    for (const auto& g : layout.quads) {
      const bool useOutline = outline > 0 && g.outlineDst.w > 0;
      glyphQuad(useOutline ? g.outlineDst : g.dst, useOutline ? g.outlineUv : g.uv,
                item.shadowPixelOffset, rgba(item.shadowColor));
    }
  }
  if (outline > 0) {
    for (const auto& g : layout.quads) {
      if (g.outlineDst.w > 0) glyphQuad(g.outlineDst, g.outlineUv, {0, 0}, rgba(item.outlineColor));
    }
  }
  for (const auto& g : layout.quads) glyphQuad(g.dst, g.uv, {0, 0}, rgba(item.color));
}

void UiRenderer::draw(const ui::DrawList& list) {
  ++frame_;
  takeRastered();
  takeMadeAtlases();
  quads_.clear();
  for (const auto& item : list.items) {
    try {
      if (const auto* r = std::get_if<ui::RectItem>(&item)) {
        addRect(list, *r);
      } else {
        addText(std::get<ui::TextItem>(item));
      }
    } catch (const std::exception& e) {
      // A bad sprite or font problem costs that item, not the frame.
      log::errorf("ui drawing: {}", e.what());
    }
  }
  renderer_.drawQuads2D(quads_);
  startRasterizing();
  startMakingAtlases();
  if (frame_ % 120 == 0) evictUnusedSprites();
}

}  // namespace qv::ui_render
