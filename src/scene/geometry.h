#pragma once
// Small value types for the 2D canvas. Canvas units: y grows upwards, (0, 0) is a parent's pivot.

namespace vantorel::scene {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

// Axis-aligned rectangle: x, y is the lower-left corner in canvas units, or the top-left in pixels.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const RectF&) const = default;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const RectI&) const = default;
};

}  // namespace vantorel::scene
