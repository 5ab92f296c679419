#pragma once
// The scene's shaders (GLSL ES 3.00 bodies; gl_program.cpp adds the version line).
//
// Meshes: a directional light wrapped a little past the terminator so shapes stay soft, a
// sky-and-ground ambient, a specular highlight, a faint rim, and for the small objects a
// darker outline and a contact darkening near the shadow plane, so the heap reads as
// round things lying in it.
// Shadows: one flat soft disc per small object on the shadow plane, below it along the
// light. Particles: soft round billboards with a bright core.
namespace tov::shaders {

// A triangle twice the buffer's size, from gl_VertexID alone: its inside covers the whole
// buffer (the backdrop, the edge pass).
inline constexpr const char* kFullScreenVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform float uContact;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vContact;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The cofactor matrix is the inverse transpose up to a scale, which the fragment shader
  // normalizes away (the sign undoes a mirroring): exact normals under any scale, without a
  // matrix inverse per vertex.
  vec3 a = model[0].xyz, b = model[1].xyz, c = model[2].xyz;
  vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * sign(dot(a, cross(b, c)));
  vColor = aColor * aTint;
  vContact = uContact;
  gl_Position = uViewProjection * world;
}
)";

// Merged objects: every vertex names its object, whose matrix, tint and contact strength
// are rows of the palette texture (six texels: four matrix columns, tint, contact).
inline constexpr const char* kMergedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aObject;
uniform mat4 uViewProjection;
uniform highp sampler2D uPalette;
uniform int uPaletteBase;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vContact;
void main() {
  int row = uPaletteBase + int(aObject + 0.5);
  mat4 model = mat4(texelFetch(uPalette, ivec2(0, row), 0), texelFetch(uPalette, ivec2(1, row), 0),
                    texelFetch(uPalette, ivec2(2, row), 0), texelFetch(uPalette, ivec2(3, row), 0));
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 a = model[0].xyz, b = model[1].xyz, c = model[2].xyz;
  vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * sign(dot(a, cross(b, c)));
  vColor = aColor * texelFetch(uPalette, ivec2(4, row), 0);
  vContact = texelFetch(uPalette, ivec2(5, row), 0).x;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vContact;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uSpecPower;
uniform float uSpecStrength;
uniform float uShadowPlane;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDirection;
  vec3 v = normalize(uEye - vWorld);
  float diffuse = clamp((dot(n, l) + 0.15) / 1.15, 0.0, 1.0);
  vec3 ambient = uAmbient * mix(0.5, 1.1, 0.5 + 0.5 * n.y);
  float contact = mix(1.0 - vContact, 1.0, smoothstep(0.0, 0.7, vWorld.y - uShadowPlane));
  // Small objects darken toward their outline, which rounds them off seen from above.
  float edge = mix(1.0 - vContact * 0.8, 1.0, smoothstep(0.0, 0.65, max(dot(n, v), 0.0)));
  vec3 lit = vColor.rgb * (ambient * contact + uLightColor * diffuse * mix(0.55, 0.72, contact)) * edge;
  if (uSpecStrength > 0.0) {
    vec3 h = normalize(l + v);
    lit += uLightColor * pow(max(dot(n, h), 0.0), uSpecPower) * uSpecStrength;
  }
  float rim = 1.0 - max(dot(n, v), 0.0);
  lit += uAmbient * (rim * rim * rim) * 0.2;
  fragColor = vec4(lit * vColor.a, vColor.a);
}
)";

// Quads from a (-1..1) corner and one ParticleQuad per instance.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out float vAlpha;
void main() {
  vec3 p = aCentreSize.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCentreSize.w;
  vUv = aCorner;
  vAlpha = aColor.a;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vUv;
in float vAlpha;
out vec4 fragColor;
void main() {
  float a = vAlpha * (1.0 - smoothstep(0.4, 1.0, length(vUv)));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 p = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aCentreSize.w * 0.5);
  vUv = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  vec3 c = mix(vColor.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.45, d)) * 0.5);
  fragColor = vec4(c * a, a);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace tov::shaders
