// Quaternion construction, interpolation and conversion.
#include "engine/quaternion.h"

#include <cmath>

#include "engine/mathf.h"

namespace engine {

namespace {

// The axis must have unit length, or the result is not a unit quaternion. A 90 degree turn about x
// passes pi/4 and gives about (0.7071, 0, 0, 0.7071).
Quaternion AxisHalf(float radiansHalf, float ax, float ay, float az) {
    const float s = Mathf::Sin(radiansHalf);
    return {ax * s, ay * s, az * s, Mathf::Cos(radiansHalf)};
}

float NormalizeDegrees(float degrees) {
    // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0 to stay below
    // the upper bound.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Multiplies by the rotation matrix that `q` stands for, written out in place. This holds only for
// a unit `q`; it is not normalized here. A 90 degree turn about y has wy = 1 and yy = 1, so (0, 0,
// 1) becomes (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float half = Mathf::Deg2Rad * 0.5f;
    const Quaternion qx = AxisHalf(xDegrees * half, 1.0f, 0.0f, 0.0f);
    const Quaternion qy = AxisHalf(yDegrees * half, 0.0f, 1.0f, 0.0f);
    const Quaternion qz = AxisHalf(zDegrees * half, 0.0f, 0.0f, 1.0f);
    // The rightmost factor acts first. eulerAngles takes the angles apart in this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const float r12 = 2.0f * (y * z - w * x);
    // r12 is minus the sine of x. Rounding can push it just past 1, where the arcsine would be
    // NaN.
    const float sinX = Mathf::Clamp(-r12, -1.0f, 1.0f);
    const float ex = Mathf::Asin(sinX);
    float ey, ez;
    // The four entries below all carry the factor cos x, which cancels in Atan2 but vanishes when
    // x is at 90 degrees either way, leaving no angle to read.
    if (std::fabs(sinX) < 0.9999999f) {
        const float r02 = 2.0f * (x * z + w * y);
        const float r22 = 1.0f - 2.0f * (x * x + y * y);
        const float r10 = 2.0f * (x * y + w * z);
        const float r11 = 1.0f - 2.0f * (x * x + z * z);
        ey = Mathf::Atan2(r02, r22);
        ez = Mathf::Atan2(r10, r11);
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        const float r20 = 2.0f * (x * z - w * y);
        const float r00 = 1.0f - 2.0f * (y * y + z * z);
        // With z taken as 0, r20 is minus the sine of y and r00 its cosine. At x = 90, a y of 30
        // and a z of 10 come back as y = 20 and z = 0, the same rotation.
        ey = Mathf::Atan2(-r20, r00);
        ez = 0.0f;
    }
    return {NormalizeDegrees(ex * Mathf::Rad2Deg), NormalizeDegrees(ey * Mathf::Rad2Deg),
            NormalizeDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    return AxisHalf(degrees * Mathf::Deg2Rad * 0.5f, n.x, n.y, n.z);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(up, f).normalized();
    // `up` is parallel to `f` or zero, so it gives no sideways direction.
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    // Recomputed at right angles to both, so `up` need not be perpendicular to `forward`. The
    // order of the factors matters: swapped, the axis would point down.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are right, up and forward.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The trace is 4w² - 1, so here w is large enough to divide by. The other branches start from
    // the largest of x, y and z instead, because w may be zero: facing straight back gives trace
    // -1 and the m11 branch, with s = 4 and the result (0, 1, 0, 0).
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::Dot(a, b);
    // Close to parallel, within about 0.08 degrees, the cross product is too short to give a
    // reliable axis.
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // `a` lies along the x axis, so the first cross product vanished; up is then certain to be
        // perpendicular to it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    return AngleAxis(Vector3::Angle(a, b), Vector3::Cross(a, b));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosine = Dot(a, b);
    // q and -q are the same rotation. Flipping one when the dot product is negative takes the
    // shorter arc and keeps theta at 90 degrees or less.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa, wb;
    // Below about 1.8 degrees of theta the sine nears zero, and linear weights are close enough
    // without the division.
    if (cosine > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = Mathf::Acos(Mathf::Min(cosine, 1.0f));
        const float sinTheta = Mathf::Sin(theta);
        // For rotations 90 degrees apart theta is 45, and t = 0.5 gives both weights about 0.541.
        // A t outside 0..1 carries on past the ends.
        wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
        wb = Mathf::Sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    // The sign goes into b's weight, which has the same effect as negating b.
    const float sign = Dot(a, bIn) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t, wb = t * sign;
    return Quaternion{a.x * wa + bIn.x * wb, a.y * wa + bIn.y * wb, a.z * wa + bIn.z * wb,
                      a.w * wa + bIn.w * wb}
        .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Differences under about
    // 0.16 degrees read as exactly 0, which RotateTowards uses to finish on `to`.
    return d > 1.0f - 1e-6f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 40 degrees to go and a maximum of 10, t is 0.25; the Min stops it from overshooting.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n <= 0.0f) return identity();
    // Dividing by the squared length makes this the true inverse for a quaternion that is not of
    // unit length as well.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

}  // namespace engine
