/*
 * Places objects by scale, then rotation, then translation, and chains those placements from
 * parent to child. The accessors at the end recover scale and angle from the matrix for drawing.
 */
#pragma once
// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

#include "scene/geometry.h"

namespace vantorel::scene {

struct Transform2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform2D make(Vec2 translate, float rotation_deg, Vec2 scale) {
    float r = rotation_deg * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translate.x, translate.y};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The right-hand transform is applied first, so a parent goes on the left: parent * child.
  Transform2D operator*(const Transform2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Transform2D inverse() const {
    float det = a * d - b * c;
    // A zero scale cannot be undone; the identity is returned instead of dividing by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Decomposition without shear: scale (x sign carries a mirror), rotation in degrees.
  float scale_x() const {
    float sx = std::sqrt(a * a + b * b);
    return (a * d - b * c) < 0 ? -sx : sx;
  }
  float scale_y() const { return std::sqrt(c * c + d * d); }
  // Dividing by the signed x scale keeps a mirror out of the angle. Scale (1, -1) therefore reads
  // back as x scale -1 with a half turn.
  float rotation_deg() const {
    float sx = scale_x();
    float ca = sx != 0 ? a / sx : 1, sa = sx != 0 ? b / sx : 0;
    return std::atan2(sa, ca) * 180.0f / 3.14159265358979f;
  }
};

}  // namespace vantorel::scene
