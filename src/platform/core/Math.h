#pragma once
// Small value types of the engine: vectors, quaternions, rectangles and colours.
// Double precision throughout, matching the physics engine.
#include <cmath>
#include <cstdint>

namespace plat {

/// A 2D vector (screen points, rectangle sizes, table-plane coordinates).
struct Vec2 {
  double x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  double Length() const { return std::sqrt(x * x + y * y); }
  constexpr double Dot(Vec2 o) const { return x * o.x + y * o.y; }
};

/// A 3D vector. The table lies in the x-z plane; y is up.
struct Vec3 {
  double x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(double s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr double Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Length() const { return std::sqrt(Dot(*this)); }
  constexpr double SqrLength() const { return Dot(*this); }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec3 Normalized() const { double l = Length(); return l > 1e-300 ? *this / l : Vec3{}; }
  static double Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(double s, Vec3 v) { return v * s; }

/// A rotation as a unit quaternion (x, y, z, w).
struct Quat {
  double x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat Identity() { return {}; }
  /// Rotation of `radians` about the unit `axis`.
  static Quat AxisAngle(Vec3 axis, double radians) {
    Vec3 a = axis.Normalized();
    double s = std::sin(radians * 0.5);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5)};
  }
  /// Rotation about the world up axis by `degrees` (the yaw of a top-down object).
  static Quat Yaw(double degrees) { return AxisAngle(Vec3::Up(), degrees * M_PI / 180.0); }
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    double l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-300 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  constexpr double Dot(Quat q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
  /// Spherical interpolation from a to b along the shorter arc; t = 0 gives a, t = 1 gives b.
  static Quat Slerp(Quat a, Quat b, double t) {
    double d = a.Dot(b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    if (d > 0.9995) {  // nearly equal: a normalised lerp avoids dividing by sin(0)
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                  a.w + (b.w - a.w) * t}.Normalized();
    }
    double theta = std::acos(d), s = std::sin(theta);
    double wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  /// The yaw in degrees (-180..180] of this rotation's forward axis about the up axis.
  double YawDegrees() const {
    Vec3 f = Rotate({0, 0, 1});
    return std::atan2(f.x, f.z) * 180.0 / M_PI;
  }
  /// Rotates a vector.
  constexpr Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = u.Cross(v) * 2.0;
    return v + t * w + u.Cross(t);
  }
};

/// An axis-aligned rectangle: origin (x, y) and size (width, height).
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};

/// An RGBA colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  /// From 0..255 components.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace plat
