/*
 * Turns shapes, sprites and text into window-pixel commands, then plays them back sorted. A draw
 * call takes its transform from Current, opens a command with Begin and adds vertices through
 * Push, which counts them on the newest command, so one command must be complete before the next
 * opens. Camera, space and order are applied at the time of the call and must be set before it.
 * BeginFrame empties the lists; EndFrame sorts, batches and presents them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The outline of a capsule as a convex polygon, counter-clockwise.
void CapsulePoints(Vector2 a, Vector2 b, float radius, int perHalf, std::vector<Vector2>& out) {
  Vector2 d = b - a;
  // Coincident ends have no direction; angle 0 then makes the two halves a full circle.
  float base = d.sqrMagnitude() > 1e-12f ? std::atan2(d.y, d.x) : 0.0f;
  out.clear();
  for (int end = 0; end < 2; ++end) {
    Vector2 c = end == 0 ? b : a;
    // The first half circle runs around b from 90 degrees before the axis to 90 after, and the
    // second continues around a. The straight sides are simply the gaps between the two arcs.
    float start = base - kPi / 2 + end * kPi;
    for (int i = 0; i <= perHalf; ++i) {
      float t = start + kPi * i / perHalf;
      out.push_back(c + Vector2(std::cos(t), std::sin(t)) * radius);
    }
  }
}
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, Vector2 referenceSize)
    : backend_(std::move(backend)), reference_(referenceSize) {}

float Renderer::scale() const {
  Vector2 out = backend_->outputSize();
  // The smaller ratio lets the whole reference screen fit. A 1080 x 1170 window gives min(1, 0.5)
  // = 0.5, so the viewport is 540 wide and starts at x = 270.
  return std::min(out.x / reference_.x, out.y / reference_.y);
}

Rect Renderer::viewport() const {
  Vector2 out = backend_->outputSize();
  float s = scale();
  Vector2 size = reference_ * s;
  return {std::round((out.x - size.x) * 0.5f), std::round((out.y - size.y) * 0.5f), size.x, size.y};
}

Renderer::Affine Renderer::Current() const {
  Rect v = viewport();
  float s = scale();
  // Window y runs down, so screen y = 0 sits at the viewport's bottom edge.
  if (space_ == DrawSpace::Screen) return {s, v.x, v.y + v.height};
  // Reference pixels per world unit: a height of 2340 and a size of 5 give 234.
  float k = reference_.y / (2.0f * std::max(camera_.orthographicSize, 1e-4f));
  // The offsets make the camera position land on the viewport's centre, since its s * k terms
  // cancel there.
  return {s * k, v.x + s * reference_.x * 0.5f - s * k * camera_.position.x,
          v.y + v.height - s * reference_.y * 0.5f + s * k * camera_.position.y};
}

Vector2 Renderer::WorldToScreenPoint(Vector2 world) const {
  float k = reference_.y / (2.0f * std::max(camera_.orthographicSize, 1e-4f));
  return reference_ * 0.5f + (world - camera_.position) * k;
}

Vector2 Renderer::ScreenToWorldPoint(Vector2 screen) const {
  float k = reference_.y / (2.0f * std::max(camera_.orthographicSize, 1e-4f));
  return camera_.position + (screen - reference_ * 0.5f) / k;
}

Vector2 Renderer::WindowToScreenPoint(Vector2 window) const {
  Rect v = viewport();
  float s = scale();
  // The inverse of the screen-space transform in Current.
  return {(window.x - v.x) / s, (v.y + v.height - window.y) / s};
}

void Renderer::BeginFrame(Color background) {
  commands_.clear();
  vertices_.clear();
  textCount_ = 0;
  backend_->Begin(Color::black(), viewport(), background);
}

void Renderer::EndFrame() {
  sorted_.resize(commands_.size());
  // Sorting indices leaves the commands, with their sprite handles, where they are.
  for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
  std::sort(sorted_.begin(), sorted_.end(), [&](uint32_t ia, uint32_t ib) {
    const Command &a = commands_[ia], &b = commands_[ib];
    if (a.space != b.space) return a.space < b.space;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    // std::sort is not stable, so the submission number is what keeps tied calls in order.
    return a.seq < b.seq;
  });
  stats_ = {static_cast<int>(commands_.size()), static_cast<int>(vertices_.size() / 3), 0, 0};
  const Sprite* batchSprite = nullptr;
  auto flush = [&] {
    if (batch_.empty()) return;
    backend_->Triangles(batch_.data(), static_cast<int>(batch_.size()), batchSprite);
    stats_.batches++;
    batch_.clear();
  };
  for (uint32_t i : sorted_) {
    const Command& c = commands_[i];
    if (c.kind == Kind::Text) {
      // Triangles gathered so far sort below this text, so they must reach the backend first.
      flush();
      backend_->Text(texts_[c.first]);
      stats_.texts++;
      continue;
    }
    // A batch has one sprite, so a change sends what is pending before batchSprite moves on.
    // Sprites A, A, B, A make three batches; sorting never regroups them, as that would change
    // what covers what.
    if (c.sprite.get() != batchSprite) flush();
    batchSprite = c.sprite.get();
    batch_.insert(batch_.end(), vertices_.begin() + c.first, vertices_.begin() + c.first + c.count);
  }
  flush();
  backend_->Present();
}

Renderer::Command& Renderer::Begin(Kind kind) {
  // Marks where this command's data will start: the next text slot or the next vertex.
  uint32_t first = kind == Kind::Text ? static_cast<uint32_t>(textCount_) : static_cast<uint32_t>(vertices_.size());
  // Depth is zeroed outside world space, so screen calls sort by layer, order and submission
  // alone.
  commands_.push_back(Command{static_cast<int>(space_), layer_, order_, space_ == DrawSpace::World ? depth_ : 0.0f,
                              static_cast<uint32_t>(commands_.size()), kind, first, 0, nullptr});
  // The reference lasts only until the next command is added, which may move the storage.
  return commands_.back();
}

void Renderer::Push(Vector2 p, Color c, Vector2 uv) {
  vertices_.push_back({p, c, uv});
  commands_.back().count++;
}

void Renderer::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  Push(a, color);
  Push(b, color);
  Push(c, color);
}

void Renderer::AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
  // The corners must go round the outline, because the two triangles share the diagonal a-c.
  AddTriangle(a, b, c, color);
  AddTriangle(a, c, d, color);
}

void Renderer::AddSegment(Vector2 a, Vector2 b, float halfWidth, Color color) {
  Vector2 d = (b - a).normalized();
  // Without a direction there is no normal to widen along, so the segment adds nothing.
  if (d.sqrMagnitude() == 0) return;
  Vector2 n{-d.y * halfWidth, d.x * halfWidth};
  AddQuad(a + n, b + n, b - n, a - n, color);
}

int Renderer::Segments(float radiusPixels) const {
  // Enough that the flats stay under about a pixel from the true circle; SDL's
  // software renderer pays for every sliver of a fan, so no more than that.
  return std::clamp(static_cast<int>(radiusPixels * 0.25f) + 8, 8, 56);
}

void Renderer::AddDisc(Vector2 center, float radius, Color color) {
  int n = Segments(radius);
  Vector2 prev = center + Vector2(radius, 0);
  for (int i = 1; i <= n; ++i) {
    float t = 2 * kPi * i / n;
    Vector2 next = center + Vector2(std::cos(t), std::sin(t)) * radius;
    AddTriangle(center, prev, next, color);
    prev = next;
  }
}

void Renderer::FillRect(Vector2 center, Vector2 size, float angle, Color color) {
  Affine T = Current();
  Vector2 h = size * 0.5f;
  Vector2 p[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Begin(Kind::Triangles);
  for (Vector2& q : p) q = T(center + (angle != 0 ? Rotate(q, angle) : q));
  AddQuad(p[0], p[1], p[2], p[3], color);
}

void Renderer::DrawRect(Vector2 center, Vector2 size, float angle, Color color, float width) {
  Vector2 h = size * 0.5f;
  Vector2 p[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  // The corners stay in the current space, because DrawLineStrip applies the transform itself.
  for (Vector2& q : p) q = center + Rotate(q, angle);
  DrawLineStrip(p, color, width, true);
}

void Renderer::FillCircle(Vector2 center, float radius, Color color) {
  Affine T = Current();
  Begin(Kind::Triangles);
  AddDisc(T(center), radius * T.s, color);
}

void Renderer::DrawCircle(Vector2 center, float radius, Color color, float width) {
  // The count follows the radius in window pixels, so circles gain segments as the view zooms in.
  int n = Segments(radius * Current().s);
  outline_.resize(n);
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * i / n;
    outline_[i] = center + Vector2(std::cos(t), std::sin(t)) * radius;
  }
  DrawLineStrip(outline_, color, width, true);
}

void Renderer::FillCapsule(Vector2 a, Vector2 b, float radius, Color color) {
  // Each end gets half of a full circle's segments: 33 / 2 = 16, so 17 points per end and 34 in
  // all.
  CapsulePoints(a, b, radius, Segments(radius * Current().s) / 2, outline_);
  FillPolygon(outline_, color);
}

void Renderer::DrawCapsule(Vector2 a, Vector2 b, float radius, Color color, float width) {
  CapsulePoints(a, b, radius, Segments(radius * Current().s) / 2, outline_);
  DrawLineStrip(outline_, color, width, true);
}

void Renderer::FillPolygon(std::span<const Vector2> convex, Color color) {
  if (convex.size() < 3) return;
  Affine T = Current();
  Begin(Kind::Triangles);
  // Fans out from the first point, which covers the shape correctly only if it is convex.
  Vector2 first = T(convex[0]), prev = T(convex[1]);
  for (size_t i = 2; i < convex.size(); ++i) {
    Vector2 next = T(convex[i]);
    AddTriangle(first, prev, next, color);
    prev = next;
  }
}

void Renderer::DrawPolygon(std::span<const Vector2> points, Color color, float width) {
  DrawLineStrip(points, color, width, true);
}

void Renderer::DrawLine(Vector2 a, Vector2 b, Color color, float width) {
  Vector2 p[2] = {a, b};
  DrawLineStrip(p, color, width, false);
}

void Renderer::DrawLineStrip(std::span<const Vector2> points, Color color, float width, bool closed) {
  if (points.size() < 2) return;
  Affine T = Current();
  // The width is in units of the current space, but a line never gets thinner than one window
  // pixel.
  float half = std::max(width * T.s, 1.0f) * 0.5f;
  Begin(Kind::Triangles);
  // A closed strip has one more segment, and the modulo below leads it back to the first point: 4
  // points give 4 segments closed, 3 open.
  size_t n = points.size(), segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) AddSegment(T(points[i]), T(points[(i + 1) % n]), half, color);
  // Round joins hide the notches between thick segments.
  if (half >= 1.5f) {
    // Only lines at least 3 pixels wide get joins. An open strip skips its two end points, so its
    // ends stay square.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) AddDisc(T(points[i]), half, color);
  }
}

void Renderer::FillTriangles(std::span<const Vector2> points, Color color) {
  Affine T = Current();
  Begin(Kind::Triangles);
  // One or two points left over at the end are ignored.
  for (size_t i = 0; i + 2 < points.size(); i += 3) AddTriangle(T(points[i]), T(points[i + 1]), T(points[i + 2]), color);
}

void Renderer::DrawSprite(const SpritePtr& sprite, Vector2 center, Vector2 size, float angle, Color tint) {
  if (!sprite) {
    FillRect(center, size, angle, tint);
    return;
  }
  Affine T = Current();
  Vector2 h = size * 0.5f;
  Vector2 p[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  // The corners start at the bottom left with y up, while v grows downward through the image, so
  // the bottom corners take v = 1.
  Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (Vector2& q : p) q = T(center + Rotate(q, angle));
  Begin(Kind::Triangles).sprite = sprite;
  for (int i : {0, 1, 2, 0, 2, 3}) Push(p[i], tint, uv[i]);
}

void Renderer::FillRectMesh(Rect target, std::span<const Vector2> unit, const SpritePtr& sprite, Color color) {
  Affine T = Current();
  Begin(Kind::Triangles).sprite = sprite;
  for (size_t i = 0; i + 2 < unit.size(); i += 3) {
    for (size_t k = i; k < i + 3; ++k) {
      // The same unit point gives both position and texture coordinate, so a partial mesh reveals
      // part of the sprite rather than squeezing it.
      Vector2 u = unit[k];
      Push(T({target.x + u.x * target.width, target.y + u.y * target.height}), color, {u.x, 1 - u.y});
    }
  }
}

void Renderer::DrawText(std::string_view text, std::string_view font, float size, Color color, Rect box,
                        TextAnchor alignment) {
  // Leaves before Begin, so invisible text adds no command and splits no triangle batch.
  if (text.empty() || color.a <= 0) return;
  Affine T = Current();
  // The backend's box starts at its top edge, which is yMax in y-up coordinates.
  Vector2 topLeft = T({box.x, box.yMax()});
  // Begin stores textCount_ as the slot index, so it must run before the increment below.
  Begin(Kind::Text);
  commands_.back().count = 1;
  // Slots are reused frame to frame: assigning keeps the strings' storage.
  if (textCount_ == texts_.size()) texts_.emplace_back();
  TextDraw& t = texts_[textCount_++];
  t.text.assign(text);
  t.font.assign(font);
  // Rounded to whole window pixels and at least 1, so tiny text still has a valid size.
  t.pixelSize = std::max(1, static_cast<int>(std::lround(size * T.s)));
  t.color = color;
  t.box = Rect{topLeft.x, topLeft.y, box.width * T.s, box.height * T.s};
  t.alignment = alignment;
}

Vector2 Renderer::MeasureText(std::string_view text, std::string_view font, float size) {
  float s = Current().s;
  // Uses the same rounding as DrawText, so the measured size matches what is drawn. Size 40 at
  // scale 0.5 is measured at 20 pixels, and the division converts the result back to the current
  // space.
  int px = std::max(1, static_cast<int>(std::lround(size * s)));
  return backend_->MeasureText(std::string(font), px, std::string(text)) / s;
}

}  // namespace engine
