/* The sine and cosine of Box2D's rotations (scripts/box2d/rotation-trig.patch):
 * musl's sinf and cosf, compiled into the game like the rules' own functions
 * (cmake/musl_math.cmake), so that a body's transform has the same bits on
 * the desktop and in the browser. Both are within one unit in the last place
 * and correctly rounded for all but a few arguments in ten thousand. */
float b2RotationSin(float angle);
float b2RotationCos(float angle);

float b2RotationSin(float angle) { return whirligo_musl_sinf(angle); }
float b2RotationCos(float angle) { return whirligo_musl_cosf(angle); }
