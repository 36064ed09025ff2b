// GLSL bodies shared by desktop GL and GLES (see shader_source.h for the headers).
// Colours arrive linear; the lit and sky programs light in linear space and write sRGB.

#include "platform/render/shader_source.h"

#include <array>
#include <memory>
#include <string>

namespace qv::render {
namespace {

// Holds the GLSL for the world, its shadow map, the sky, the upscale and the 2D overlay, and hands
// each program out as a ShaderBodies: a name, a vertex body, a fragment body and the #define lines
// that choose the variant. One pair of texts serves many programs, so an edit to a body reaches
// all its variants. Nothing is compiled here. The accessors return references to function-local
// statics, so repeated calls give the same object. Lit programs are put together on first request,
// while the others come from fixed entries.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform mat4 uShadowMatrix;  // world to shadow-map texture space [0, 1], orthographic
uniform vec3 uShadowTexel;   // 1 / map size, metres per texel, depth bias per metre
uniform vec4 uBaseColor;
uniform vec3 uCameraPos;
// Material effects worked out per corner, so they cost nothing per pixel:
uniform vec4 uDamage;      // car panels facing front (+z), rear, left (+x), right: 0..1
uniform float uSkyReflect; // glass: how much of the sky it mirrors
uniform vec3 uSkyZenith;   // sRGB
uniform vec3 uSkyHorizon;  // sRGB
uniform vec3 uDrift;       // water: texture drift in m/s along x and z, wave height in m
uniform float uTime;       // seconds of game time

out vec3 vWorldPos;
out vec2 vUv;
out vec4 vShadow;  // shadow-map position and depth bias
#if QV_VERTEX_LIGHT
uniform vec3 uSunLight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uSpecular;
uniform vec3 uEmissive;
// The corner's finished colour, already written as sRGB: in full sun (highlight and glow
// included) and, with shadows, out of it. Faces are flat, so the diffuse terms are the same at
// every corner of a face; a texture's sRGB texel times an sRGB colour is the sRGB of their
// linear product, so the pixel only multiplies.
out vec3 vSunny;
#if QV_SHADOWS
out vec3 vShaded;
#endif
out float vAlpha;

vec3 toSrgb(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

float power64v(float x) {
  float x2 = x * x;
  float x4 = x2 * x2;
  float x8 = x4 * x4;
  float x16 = x8 * x8;
  float x32 = x16 * x16;
  return x32 * x32;
}
#else
out vec3 vNormal;
out vec4 vColor;
#endif

// The material's colour at this corner, sRGB: dents darken a hit panel, glass mirrors the
// sky, water brightens on its crests. The branches test uniforms, so a whole draw takes the
// same side: plain materials skip the effects' arithmetic.
vec4 cornerColor(vec3 world, vec3 normal, float wave) {
  vec4 tint = uBaseColor * aColor;
  if (any(greaterThan(uDamage, vec4(0.0)))) {
    // A hit panel darkens by how squarely it faces the blow, blotched from corner to corner
    // so it reads as scrapes and dents rather than a change of paint.
    vec4 facing = max(vec4(aNormal.z, -aNormal.z, aNormal.x, -aNormal.x), vec4(0.0));
    float hurt = clamp(dot(uDamage, facing), 0.0, 1.0);
    float blotch = fract(sin(dot(aPosition, vec3(12.99, 78.23, 37.72))) * 43758.55);
    tint.rgb *= 1.0 - hurt * (0.3 + 0.55 * blotch);
  }
  tint.rgb *= 1.0 + uDrift.z * 1.6 * wave;
  if (uSkyReflect > 0.0) {
    // A cheap Fresnel: the more glancing the look, the more sky and the less see-through.
    vec3 toEye = normalize(uCameraPos - world);
    float glance = 1.0 - abs(dot(normal, toEye));
    vec3 mirrored = reflect(-toEye, normal);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, sqrt(clamp(mirrored.y, 0.0, 1.0)));
    float mirror = uSkyReflect * (0.25 + 0.75 * glance * glance);
    tint = mix(tint, vec4(sky * 1.25, 1.0), mirror);
  }
  return tint;
}

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Water: two crossing swells lift its corners; everything else has no wave height.
  float wave = 0.0;
  if (uDrift.z > 0.0) {
    wave = 0.5 * (sin(dot(world.xz, vec2(0.55, 0.32)) + uTime * 1.4) +
                  sin(dot(world.xz, vec2(-0.27, 0.61)) - uTime * 1.1));
    world.y += uDrift.z * wave;
  }
  vWorldPos = world.xyz;
  vec3 normal = uNormalMatrix * aNormal;
  vUv = aUv + uDrift.xy * uTime;
  vec4 tinted = cornerColor(world.xyz, normalize(normal), wave);
#if QV_SHADOWS
  // Faces are flat and the sun's projection orthographic, so the lookup position is linear
  // across a face: computed here once per corner instead of once per pixel. Pushing it out
  // along the normal (more on grazing faces) keeps flat ground free of acne without
  // detaching shadows from the objects that cast them.
  vec3 n = normalize(normal);
  float ndl = clamp(dot(n, uToSun), 0.0, 1.0);
  vec3 offsetPos = world.xyz + n * uShadowTexel.y * (0.6 + 1.2 * (1.0 - ndl));
  float tanAngle = sqrt(1.0 - ndl * ndl) / max(ndl, 0.05);
  float bias = uShadowTexel.z * uShadowTexel.y * (0.5 + min(tanAngle, 4.0));
  vShadow = vec4((uShadowMatrix * vec4(offsetPos, 1.0)).xyz, bias);
#else
  vShadow = vec4(0.0);
#endif
#if QV_VERTEX_LIGHT
  vec3 base = pow(max(tinted.rgb, vec3(0.0)), vec3(2.2));
  vAlpha = tinted.a;
#if QV_UNLIT
  vSunny = toSrgb(base + uEmissive);
#else
  vec3 nv = normalize(normal);
  float sunAmount = max(dot(nv, uToSun), 0.0);
  vec3 toEyeV = normalize(uCameraPos - world.xyz);
  float highlightV = power64v(max(dot(nv, normalize(uToSun + toEyeV)), 0.0));
  vec3 shaded = base * mix(uAmbientGround, uAmbientSky, nv.y * 0.5 + 0.5) + uEmissive;
  vec3 glint = uSunLight * (uSpecular * highlightV * (sunAmount > 0.0 ? 1.0 : 0.0));
  vSunny = toSrgb(shaded + base * uSunLight * sunAmount + glint);
#if QV_SHADOWS
  vShaded = toSrgb(shaded);
#endif
#endif
#else
  vNormal = normal;
  vColor = tinted;
#endif
  gl_Position = uViewProjection * world;
}
)";

// The inputs must match the outputs of kLitVertex under the same defines. Points outside the
// shadow map count as sunlit; soft shadows also fade out near its border, so at 1/32 of the map
// from an edge half the shadow is left. Fog is smoothed: a quarter of the way through its range it
// covers about 0.16, halfway 0.5. uFogColor has to be sRGB with QV_VERTEX_LIGHT and linear without
// it, because the two paths mix fog before and after the conversion. Only the per-pixel path turns
// the normal round on back faces.
constexpr std::string_view kLitFragment = R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vShadow;
#if QV_VERTEX_LIGHT
in vec3 vSunny;
#if QV_SHADOWS
in vec3 vShaded;
#endif
in float vAlpha;
#else
in vec3 vNormal;
in vec4 vColor;
#endif

uniform vec4 uBaseColor;     // sRGB colour times the draw's tint; alpha straight
uniform vec3 uEmissive;      // linear
uniform float uSpecular;
uniform sampler2D uAlbedo;
uniform float uTextureScale;

uniform vec3 uToSun;
uniform vec3 uSunLight;      // linear colour times intensity
uniform vec3 uAmbientSky;    // linear, times ambient intensity
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;      // linear; sRGB when lit per corner
uniform vec2 uFogRange;      // start, 1 / (end - start)
uniform vec3 uCameraPos;

uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowTexel;   // 1 / map size, metres per texel, depth bias per metre

out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Variants are compiled with QV_UNLIT / QV_SHADOWS / QV_TEXTURED rather than branching on
// uniforms: a software rasteriser pays for both sides of such a branch, and a texture tap is
// the dearest thing a pixel does there.
float sunVisibility() {
#if QV_SHADOWS
  vec3 c = vShadow.xyz;
  if (c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float ref = c.z - vShadow.w;
#if !QV_SOFT_SHADOWS
  // One filtered comparison: a texel-wide soft edge for a quarter of the taps.
  return texture(uShadowMap, vec3(c.xy, ref));
#else
  // Four bilinear comparisons half a texel off centre cover a 3x3 texel footprint with
  // tent weights: soft edges for a quarter of the lookups of a 3x3 grid of taps.
  vec2 o = vec2(0.5 * uShadowTexel.x);
  float visibility = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-o.x, -o.y), ref)) +
                             texture(uShadowMap, vec3(c.xy + vec2(o.x, -o.y), ref)) +
                             texture(uShadowMap, vec3(c.xy + vec2(-o.x, o.y), ref)) +
                             texture(uShadowMap, vec3(c.xy + vec2(o.x, o.y), ref)));
  vec2 edge = min(c.xy, 1.0 - c.xy);
  return mix(1.0, visibility, clamp(min(edge.x, edge.y) * 16.0, 0.0, 1.0));
#endif
#else
  return 1.0;
#endif
}

float power64(float x) {
  float x2 = x * x;
  float x4 = x2 * x2;
  float x8 = x4 * x4;
  float x16 = x8 * x8;
  float x32 = x16 * x16;
  return x32 * x32;
}

void main() {
#if QV_TEXTURED
  vec4 texel = texture(uAlbedo, vUv * uTextureScale);
#else
  vec4 texel = vec4(1.0);
#endif
  float fog = clamp((length(vWorldPos - uCameraPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fog = fog * fog * (3.0 - 2.0 * fog);
#if QV_VERTEX_LIGHT
#if QV_SHADOWS
  vec3 lit = mix(vShaded, vSunny, sunVisibility());
#else
  vec3 lit = vSunny;
#endif
  // Fog mixed in sRGB: the same at both ends of its range, and no power per pixel.
  fragColor = vec4(mix(lit * texel.rgb, uFogColor, fog), vAlpha * texel.a);
#else
  vec4 albedo = vColor * texel;
  vec3 base = toLinear(albedo.rgb);
#if QV_UNLIT
  vec3 color = base + uEmissive;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = dot(n, uToSun);
  float sun = ndl > 0.0 ? ndl * sunVisibility() : 0.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPos - vWorldPos);
  float highlight = power64(max(dot(n, normalize(uToSun + toEye)), 0.0));
  vec3 color = base * (ambient + uSunLight * sun) + uSunLight * (uSpecular * highlight * sun) +
               uEmissive;
#endif
  color = mix(color, uFogColor, fog);
  fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), albedo.a);
#endif
}
)";

// Depth is taken from uModel alone, without the swell kLitVertex adds, so a mesh with a wave
// height would cast the shadow of its resting shape. Position is the only attribute read, and it
// has to stay at location 0 as in kLitVertex for the same vertex buffers to serve both passes.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and no colour is wanted. The body
// still has to exist, because a GLES drawing program does not link without a fragment shader.
constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// The part of the screen where the sky can show (a fan of up to five corners), at the far plane
// so the world hides it.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec2 uCorners[5];
out vec3 vRay;
void main() {
  vec2 corner = uCorners[gl_VertexID];
  // The far-plane point before its division is linear across the screen, and so is its offset
  // from the eye scaled by the same w: the view ray is interpolated, only normalised per pixel.
  vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vRay = (farPoint.xyz - uEye * farPoint.w) * sign(farPoint.w);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ray must be normalised here, as interpolation between corners does not keep its length. The
// square root makes the horizon colour give way quickly: at up = 0.25 the sky is already halfway
// to the zenith. Below up = -0.02 only fog colour is left, at 0.06 half of it, and from 0.14 none.
// The exponents are sums of the squared powers, 1024 + 128 + 32 + 16 = 1200 for the disc and 16 +
// 8 = 24 for the glow, so changing one means choosing other factors.
constexpr std::string_view kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;   // linear (sRGB in the sRGB variant, as are the next two)
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uToSun;
uniform vec3 uSunLight;
out vec4 fragColor;

void main() {
  vec3 dir = normalize(vRay);
  float up = dir.y;
  vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(up, 0.0, 1.0)));
  // The band at the horizon melts into the fog so the far ground has no visible edge.
  sky = mix(uFogColor, sky, smoothstep(-0.02, 0.14, up));
  // The sun's disc (a power of 1200) and glow (24) by squaring: exact, and far cheaper than
  // pow() on a software rasteriser.
  float t = max(dot(dir, normalize(uToSun)), 0.0);
  float t8 = t * t;
  t8 *= t8;
  t8 *= t8;
  float t16 = t8 * t8;
  float t32 = t16 * t16;
  float t128 = t32 * t32;
  t128 *= t128;
  float t1024 = t128 * t128;
  t1024 *= t1024;
  t1024 *= t1024;
  sky += uSunLight * (t1024 * t128 * t32 * t16 * 3.0 + t16 * t8 * 0.06);
#if QV_SRGB_SKY
  fragColor = vec4(clamp(sky, 0.0, 1.0), 1.0);  // colours arrive as sRGB
#else
  fragColor = vec4(pow(clamp(sky, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
#endif
}
)";

// The world drawn below the window's size, stretched over the window with filtering.
constexpr std::string_view kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Copies the colour without converting it, since the lit and sky programs have already written
// sRGB. Alpha is forced to 1, so whatever see-through draws left in the scene's alpha does not
// reach the window. The single triangle reaches past the screen with vUv up to 2, but the part on
// screen covers exactly 0 to 1.
constexpr std::string_view kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Overlay units start at the top left with y down, so y is flipped on the way to clip space: on a
// 1280 by 720 overlay (0, 0) becomes (-1, 1) and (640, 180) becomes (0, 0.5). The clip rect is
// passed flat, which keeps interpolation from disturbing its edges; all corners of a quad should
// therefore carry the same one. aClip is declared in every variant, so one vertex layout fits them
// all.
constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uOverlaySize;
out vec2 vUv;
out vec4 vColor;
#if QV_CLIP
flat out vec4 vClip;
#endif
void main() {
  vUv = aUv;
  vColor = aColor;
#if QV_CLIP
  vClip = aClip;
#endif
  vec2 ndc = vec2(aPosition.x / uOverlaySize.x * 2.0 - 1.0, 1.0 - aPosition.y / uOverlaySize.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// gl_FragCoord counts from the bottom, so it is flipped and scaled into overlay units before the
// test. With a viewport 1440 pixels high and 0.5 units per pixel, the top row (y = 1439.5) lands
// at 0.25. The rect is left, top, right, bottom, with the right and bottom edges excluded, so two
// rects sharing an edge never both keep the same pixel.
constexpr std::string_view kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
#if QV_CLIP
// Only rotated quads test their clip rect per pixel; upright ones arrive already cut.
flat in vec4 vClip;
uniform vec2 uPixelToOverlay;  // overlay units per framebuffer pixel
uniform float uViewportHeight;
#endif
void main() {
#if QV_CLIP
  vec2 p = vec2(gl_FragCoord.x, uViewportHeight - gl_FragCoord.y) * uPixelToOverlay;
  if (p.x < vClip.x || p.y < vClip.y || p.x >= vClip.z || p.y >= vClip.w) discard;
#endif
#if QV_TEXTURED
  fragColor = texture(uTexture, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

}  // namespace

// Returns the program text for one combination, building it on the first request and reusing it
// afterwards. The reference stays good for later calls, because an entry is never replaced or
// moved once made.
const ShaderBodies& litShader(LitVariant variant, LitOptions options) {
  // Every combination, made once: the bodies hold views into these strings.
  struct Made {
    std::string name;
    std::string defines;
    ShaderBodies bodies;
  };
  // Pointers rather than plain values give each Made a fixed address from the moment it is filled.
  // Three variants times eight option sets make the 24 places; another variant needs eight more,
  // or at() throws.
  static std::array<std::unique_ptr<Made>, 24> made;
  // The variant picks a block of eight and the options fill the low three bits: textured with soft
  // shadows but per-pixel light is 4 + 2 + 0 = 6 within its block. Each option needs its own bit,
  // or two combinations would share one program.
  const std::size_t slot = static_cast<std::size_t>(variant) * 8 + (options.textured ? 4U : 0U) +
                           (options.softShadows ? 2U : 0U) + (options.vertexLighting ? 1U : 0U);
  std::unique_ptr<Made>& m = made.at(slot);
  if (!m) {
    m = std::make_unique<Made>();
    // Unlit and shadowed come from one enum value, so QV_UNLIT and QV_SHADOWS are never both 1.
    // The lit vertex body relies on that: its unlit branch writes no vShaded, which the fragment
    // body would read with shadows on.
    const bool unlit = variant == LitVariant::unlit;
    const bool shadows = variant == LitVariant::shadowed;
    m->name = unlit ? "unlit" : (shadows ? "lit (shadowed)" : "lit (no shadows)");
    if (options.vertexLighting) m->name += ", per corner";
    // Hardness is named only where there are shadows. For the other variants softShadows changes
    // nothing in the compiled code, though it still selects a separate slot.
    if (shadows && !options.softShadows) m->name += ", hard shadows";
    if (options.textured) m->name += ", textured";
    // Every switch is written out as 0 or 1, because GLSL does not take an undefined name in #if
    // as 0. A new switch in the lit bodies needs a line here, and a bit in the slot if it varies
    // on its own.
    m->defines = std::string("#define QV_UNLIT ") + (unlit ? "1" : "0") + "\n#define QV_SHADOWS " +
                 (shadows ? "1" : "0") + "\n#define QV_SOFT_SHADOWS " +
                 (options.softShadows ? "1" : "0") + "\n#define QV_VERTEX_LIGHT " +
                 (options.vertexLighting ? "1" : "0") + "\n#define QV_TEXTURED " +
                 (options.textured ? "1" : "0") + "\n";
    // Comes last because the bodies view name and defines: appending to either string afterwards
    // could move its characters and leave the view pointing at freed memory.
    m->bodies = {m->name, kLitVertex, kLitFragment, m->defines};
  }
  return m->bodies;
}
// Needs no defines, as neither shadow body has an #if.
const ShaderBodies& shadowDepthShader() {
  static const ShaderBodies bodies{"shadow depth", kShadowVertex, kShadowFragment, {}};
  return bodies;
}
// The flag must agree with the colours the caller uploads: with srgb they are written out as they
// are, without it they are converted from linear at the end. A mismatch gives a sky too dark or
// too pale.
const ShaderBodies& skyShader(bool srgb) {
  static const ShaderBodies linear{"sky", kSkyVertex, kSkyFragment, "#define QV_SRGB_SKY 0\n"};
  static const ShaderBodies mixedInSrgb{"sky (sRGB)", kSkyVertex, kSkyFragment,
                                        "#define QV_SRGB_SKY 1\n"};
  return srgb ? mixedInSrgb : linear;
}
const ShaderBodies& upscaleShader() {
  static const ShaderBodies bodies{"upscale", kUpscaleVertex, kUpscaleFragment, {}};
  return bodies;
}
const ShaderBodies& overlayShader(bool clipped, bool textured) {
  // The order of the entries is the index worked out below: clipped counts 2 and textured 1, so
  // clipped without a texture is entry 2. Reordering them would hand out the wrong program without
  // any error here.
  static const std::array<ShaderBodies, 4> bodies{
      ShaderBodies{"overlay", kOverlayVertex, kOverlayFragment,
                   "#define QV_CLIP 0\n#define QV_TEXTURED 0\n"},
      ShaderBodies{"overlay (textured)", kOverlayVertex, kOverlayFragment,
                   "#define QV_CLIP 0\n#define QV_TEXTURED 1\n"},
      ShaderBodies{"overlay (clipped)", kOverlayVertex, kOverlayFragment,
                   "#define QV_CLIP 1\n#define QV_TEXTURED 0\n"},
      ShaderBodies{"overlay (clipped, textured)", kOverlayVertex, kOverlayFragment,
                   "#define QV_CLIP 1\n#define QV_TEXTURED 1\n"}};
  return bodies.at((clipped ? 2U : 0U) + (textured ? 1U : 0U));
}

}  // namespace qv::render
