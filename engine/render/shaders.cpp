/*
 * Holds the GLSL of five programs as vertex and fragment pairs: surfaces, shadow depth, sky,
 * particles and interface. A pair is joined by its in and out variables, so a variable under an
 * #ifdef needs the same condition on both sides. The attribute locations and uniform names are a
 * contract with the C++ that fills them: UiRenderer, for one, looks up u_screen and u_texture by
 * name. Surfaces and particles use the same fog formula, so that both fade alike at the same
 * distance.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {

// A matrix attribute takes one location per column: i_model fills 3 to 6, i_normal_matrix 7 to 9,
// and the colour follows at 10. The shadow lookup starts u_normal_offset metres off the surface
// along its normal, which keeps a lit surface from shadowing itself through the map's limited
// precision. v_normal is passed on at whatever length the matrix gives it; the fragment shader
// normalizes it.
const char* const kSurfaceVertex = R"(
// Only the variants that sample a picture pass the uv on: on a software
// renderer every value handed from vertex to fragment costs setup per triangle.
#if defined(TEXTURE) || defined(DETAIL) || defined(EMISSION)
#define SAMPLES_UV
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

// Per instance: each draw of an instanced run (scene_renderer.h).
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normal_matrix;
layout(location = 10) in vec4 i_color;

uniform mat4 u_view_proj;
#ifdef SHADOWS
uniform mat4 u_shadow_matrix;   // world to shadow map coordinates, 0..1
uniform float u_normal_offset;  // metres the lookup moves off the surface
out vec3 v_shadow;              // where this point is in the shadow map (affine: interpolates exactly)
#endif

out vec3 v_world;
out vec3 v_normal;
#ifdef SAMPLES_UV
out vec2 v_uv;
#endif
flat out vec4 v_color;

void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = i_normal_matrix * a_normal;
#ifdef SAMPLES_UV
  v_uv = a_uv;
#endif
  v_color = i_color;
#ifdef SHADOWS
  v_shadow = (u_shadow_matrix * vec4(world.xyz + normalize(v_normal) * u_normal_offset, 1.0)).xyz;
#endif
  gl_Position = u_view_proj * world;
}
)";

// Points outside the shadow map count as lit. A detail texel of 0.5 leaves the base colour as it
// is, since detail is doubled. Ambient light runs from full on surfaces facing up to 0.6 of it on
// those facing down. A point light of range 10 has w = 0.01, so at 5 m its factor is (1 - 25 *
// 0.01)^2 = 0.5625, and it reaches zero exactly at the range. The light loop ends at 8 whatever
// u_point_count says. Fog of density 0.006 at 100 m leaves exp(-0.36), about 70%, of the surface's
// own colour.
const char* const kSurfaceFragment = R"(
#if defined(TEXTURE) || defined(DETAIL) || defined(EMISSION)
#define SAMPLES_UV
#endif
#define MAX_POINT_LIGHTS 8

in vec3 v_world;
in vec3 v_normal;
#ifdef SAMPLES_UV
in vec2 v_uv;
#endif
flat in vec4 v_color;
out vec4 frag_color;

uniform sampler2D u_main_tex;
uniform sampler2D u_detail_tex;
uniform sampler2D u_emission_tex;
uniform highp sampler2DShadow u_shadow_map;
#ifdef SHADOWS
in vec3 v_shadow;
uniform float u_shadow_texel;  // one shadow map texel, in map coordinates
#endif
uniform vec3 u_sun_direction;      // toward the sun, unit length
uniform vec3 u_sun_color;          // colour times intensity
uniform vec3 u_ambient;
uniform int u_point_count;
uniform vec4 u_point_position[MAX_POINT_LIGHTS];  // xyz; w = 1 / range^2
uniform vec4 u_point_color[MAX_POINT_LIGHTS];     // rgb times intensity
uniform vec3 u_camera_position;
uniform vec4 u_fog;                // rgb; a = density per metre

// Four bilinear comparisons half a texel apart: an edge softened over
// three texels, where one comparison leaves the texels' steps showing.
float sun_visibility() {
#ifndef SHADOWS
  return 1.0;
#else
  vec3 c = v_shadow;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float t = u_shadow_texel * 0.5;
  return 0.25 * (texture(u_shadow_map, vec3(c.xy + vec2(-t, -t), c.z)) + texture(u_shadow_map, vec3(c.xy + vec2(t, -t), c.z)) +
                 texture(u_shadow_map, vec3(c.xy + vec2(-t, t), c.z)) + texture(u_shadow_map, vec3(c.xy + vec2(t, t), c.z)));
#endif
}

#ifdef GRID
// Anti-aliased lines every `spacing` metres; 1 on a line, 0 between.
float grid_line(vec2 p, float spacing) {
  vec2 c = p / spacing;
  vec2 d = abs(fract(c - 0.5) - 0.5) / max(fwidth(c), vec2(1e-4));
  return 1.0 - min(min(d.x, d.y), 1.0);
}
#endif

void main() {
  vec3 n = normalize(v_normal);
  vec4 base = v_color;
#ifdef TEXTURE
  base *= texture(u_main_tex, v_uv);
#endif
#ifdef DETAIL
  base.rgb *= texture(u_detail_tex, v_uv).rgb * 2.0;
#endif
  float distance_m = length(v_world - u_camera_position);
#ifdef GRID
  float fade = clamp(1.0 - distance_m / 120.0, 0.0, 1.0);
  base.rgb *= 1.0 - fade * (0.08 * grid_line(v_world.xz, 1.0) + 0.14 * grid_line(v_world.xz, 10.0));
#endif

#ifdef UNLIT
  vec3 color = base.rgb;
#else
  vec3 view = normalize(u_camera_position - v_world);
  float sun = max(dot(n, u_sun_direction), 0.0) * sun_visibility();
  vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sun_color * sun;
  vec3 shine = u_sun_color * sun * pow(max(dot(n, normalize(u_sun_direction + view)), 0.0), 48.0) * 0.12;
  for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
    if (i >= u_point_count) break;
    vec3 to_light = u_point_position[i].xyz - v_world;
    float d2 = dot(to_light, to_light);
    float fall = clamp(1.0 - d2 * u_point_position[i].w, 0.0, 1.0);
    fall *= fall;
    light += u_point_color[i].rgb * fall * max(dot(n, to_light * inversesqrt(max(d2, 1e-6))), 0.0);
  }
  vec3 color = base.rgb * light + shine;
#endif
#ifdef EMISSION
  color += texture(u_emission_tex, v_uv).rgb;
#endif
  float fog = u_fog.a * distance_m;
  color = mix(u_fog.rgb, color, exp(-fog * fog));
  frag_color = vec4(color, base.a);
}
)";

// Takes position and instance matrix at the same locations as the surface shader, so the same
// vertex layout serves both passes. Here u_view_proj is the light's view.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 i_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (i_model * vec4(a_position, 1.0)); }
)";

// Writes no colour: the depth that rasterization stores is the whole result.
const char* const kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover
// the screen. Depth comes out as exactly 1, so against a buffer cleared to 1 the depth test has to
// accept equal values. Subtracting the near point from the far one gives the ray without the eye's
// position.
const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
  // One triangle over the whole screen, at the far plane. The view ray from
  // the eye is affine across the screen, so it is found at the corners and
  // interpolated, not worked out again for every pixel.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far_point = u_inverse_view_proj * vec4(p, 1.0, 1.0);
  vec4 near_point = u_inverse_view_proj * vec4(p, -1.0, 1.0);
  v_ray = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// In the panorama, +z falls on the middle column (u = 0.5), +x on u = 0.75, and straight up on v =
// 0, the first row. The mip level is fixed at 0 because u jumps from 1 to 0 behind the camera,
// where automatic selection would pick a tiny level and show a seam. In the gradient, a ray with
// dir.y = 0.25 is already about 47% u_top; below the horizon the colour darkens to 85% of
// u_bottom, reached at dir.y = -0.25.
const char* const kSkyFragment = R"(
in vec3 v_ray;
out vec4 frag_color;

uniform vec3 u_top;
uniform vec3 u_bottom;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform sampler2D u_main_tex;

void main() {
  vec3 dir = normalize(v_ray);
#ifdef TEXTURE
  vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
  vec3 sky = textureLod(u_main_tex, vec2(uv.x, 1.0 - uv.y), 0.0).rgb * u_top;
#else
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(u_bottom, u_top, pow(up, 0.55));
  sky = mix(sky, u_bottom * 0.85, clamp(-dir.y * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sun_direction), 0.0);
  sky += u_sun_color * (pow(sun, 1200.0) * 3.0 + pow(sun, 16.0) * 0.12);
#endif
  frag_color = vec4(sky, 1.0);
}
)";

// Positions arrive as finished billboard corners in world space; a_corner does not move them, it
// only tells the fragment shader how far from the centre it is.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;  // -1..1 across the billboard
layout(location = 2) in vec4 a_color;

uniform mat4 u_view_proj;

out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;

void main() {
  v_corner = a_corner;
  v_color = a_color;
  v_world = a_position;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Opacity is full out to 0.35 of the radius, half at 0.675 and zero from 1 on, so the quad's
// corners are discarded. Fog changes the colour only, not the opacity.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
out vec4 frag_color;

uniform vec3 u_camera_position;
uniform vec4 u_fog;  // rgb; a = density per metre

void main() {
  float r = length(v_corner);
  float alpha = v_color.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (alpha <= 0.0) discard;
  float fog = u_fog.a * length(v_world - u_camera_position);
  frag_color = vec4(mix(u_fog.rgb, v_color.rgb, exp(-fog * fog)), alpha);
}
)";

// Pixels count from the bottom left with y up, as in clip space, so nothing is flipped: x = 400 on
// a screen 1600 wide becomes -0.5.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_shape;   // x: shape (see below), y: fill amount

uniform vec2 u_screen;  // pixels

out vec2 v_uv;
out vec4 v_color;
out vec2 v_shape;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_shape = a_shape;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape codes have to agree with the constants UiRenderer passes to add_quad. For the radial
// fill, turn is 0 at the top, 0.25 at the right and 0.75 at the left, so a fill of 0.25 keeps the
// top right quarter. A ring covers the outer fifth of the radius. fwidth makes round edges about
// one pixel soft at any size.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_shape;
out vec4 frag_color;

uniform sampler2D u_texture;

// Shapes: 0 picture (uv 0..1), 1 text (the atlas's red is coverage),
// 2 disc and 3 ring (uv -1..1 across), 4 picture filled clockwise from the top.
void main() {
  int shape = int(v_shape.x + 0.5);
  vec4 c = v_color;
  if (shape == 0 || shape == 4) {
    c *= texture(u_texture, v_uv);
    if (shape == 4) {
      vec2 d = v_uv - 0.5;
      float turn = atan(d.x, -d.y) / 6.2831853;
      if (turn < 0.0) turn += 1.0;
      if (turn > v_shape.y) c.a = 0.0;
    }
  } else if (shape == 1) {
    c.a *= texture(u_texture, v_uv).r;
  } else {
    float r = length(v_uv);
    float aa = max(fwidth(r), 1e-4);
    float coverage = 1.0 - smoothstep(1.0 - aa, 1.0, r);
    if (shape == 3) coverage *= smoothstep(0.8 - aa, 0.8, r);
    c.a *= coverage;
  }
  if (c.a <= 0.0) discard;
  frag_color = c;
}
)";

}  // namespace engine::shaders
