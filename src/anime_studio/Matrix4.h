#pragma once
// The animation runtime's 4x4 single-precision matrix. Element (row r,
// column c) sits at index 4r + c; points are column vectors, so a product
// A * B applies B first and the translation lives in elements 3, 7 and 11.
namespace AnimeStudio {

struct Matrix4 {
    float m[16];

    // The identity.
    Matrix4();

    static Matrix4 Translation(float x, float y);
    // Turn about the z axis by angle radians (counter-clockwise with y up),
    // sine and cosine taken in single precision.
    static Matrix4 RotationZ(float angle);
    static Matrix4 Scaling(float x, float y);

    Matrix4 operator*(const Matrix4& o) const;
    Matrix4& operator*=(const Matrix4& o) { return *this = *this * o; }

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    float At(int row, int column) const { return m[4 * row + column]; }
};

} // namespace AnimeStudio
