// SPDX-License-Identifier: MIT
// Vectors, rotation quaternions and 4x4 matrices as plain values with free
// functions. Inputs come by const pointer, the result is written through the
// last pointer and returned; the result may alias any input.
#pragma once

struct TQ3Vector3D {
    float x, y, z;
};

// w is the scalar part and comes first.
struct TQ3Quaternion {
    float w, x, y, z;
};

// Row after row: element (r, c) is value[r][c], the r*4 + c-th float. The 16
// floats go unchanged to glLoadMatrixf / glMultMatrixf.
struct TQ3Matrix4x4 {
    float value[4][4];
};

TQ3Vector3D* Vector3D_Scale(const TQ3Vector3D* v, float s, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Add(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Subtract(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
float Vector3D_Dot(const TQ3Vector3D* a, const TQ3Vector3D* b);
float Vector3D_GetLengthSquared(const TQ3Vector3D* v);
TQ3Vector3D* Vector3D_Cross(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
// A vector shorter than the float epsilon is returned unchanged (never
// blown up by a huge reciprocal); *length is then 0.
TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out, float* length);

TQ3Quaternion* Q3Quaternion_SetIdentity(TQ3Quaternion* q);
// The conjugate: the inverse of a unit quaternion.
TQ3Quaternion* Q3Quaternion_Invert(const TQ3Quaternion* q, TQ3Quaternion* out);
// Leaves near-zero and already-unit quaternions untouched.
TQ3Quaternion* Q3Quaternion_Normalize(const TQ3Quaternion* q, TQ3Quaternion* out);
// out = b (x) a: rotating by out is rotating by a first, then by b.
TQ3Quaternion* Q3Quaternion_Multiply(const TQ3Quaternion* a, const TQ3Quaternion* b, TQ3Quaternion* out);
// angle in radians; the axis is taken as given (not normalised).
TQ3Quaternion* Q3Quaternion_SetRotateAboutAxis(TQ3Quaternion* q, const TQ3Vector3D* axis, float angle);
// The rotation turning unit vector from into unit vector to; a half turn
// about a perpendicular axis when they are opposite.
TQ3Quaternion* Q3Quaternion_SetRotateVectorToVector(TQ3Quaternion* q, const TQ3Vector3D* from, const TQ3Vector3D* to);
// v rotated by the unit quaternion q.
TQ3Vector3D* Q3Vector3D_TransformQuaternion(const TQ3Vector3D* v, const TQ3Quaternion* q, TQ3Vector3D* out);
// The matrix that makes GL apply the rotation q (q is not normalised first).
TQ3Matrix4x4* Q3Matrix4x4_SetQuaternion(TQ3Matrix4x4* m, const TQ3Quaternion* q);
