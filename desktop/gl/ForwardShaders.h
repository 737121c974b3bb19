/*
 * Supplies one vertex and fragment shader pair that covers lit, unlit, alpha-tested and two-colour
 * drawing, with uniforms as switches in place of separate programs. The vertex stage hands on
 * world position, normal, uv and colour; the fragment stage builds the albedo, tests alpha, then
 * adds light and emission. The outputs of the first and the inputs of the second must agree in
 * name and type, or linking fails.
 */
#pragma once

// GLSL 330 sources of the forward renderer. World space is the engine's left-handed one; only the
// view matrix the renderer passes flips Z, so lighting here works on world-space vectors as given.
namespace ForwardShaders {

// Attribute locations 0 to 3 are those GpuMeshCache::Upload sets up, so change both together.
// Normals have their own matrix because uModel would tilt them under non-uniform scale. With scale
// 2 and offset 0.5, uMainTexST maps u 0.25 to 1.0.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;  // scale xy, offset zw
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Normals are normalized again here because interpolation changes their length. A local light's
// fade is (1 - t*t) squared: 0.5625 at half the range and 0 at the range, so the early return
// leaves no visible edge. A point light's outer cosine of -2 is below any real cosine, which is
// how the -1.5 test skips the cone. The loop's second bound stops a large uLocalCount from
// indexing past the arrays. Emission is added outside the uLit test, so unlit surfaces show it
// too.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uMainTex;
uniform sampler2D uColormap;
uniform sampler2D uEmissionMap;
uniform vec4 uColor;
uniform vec4 uSecondaryColor;
uniform int uPaintable;        // 1: _SecondaryColor tints where the colour map is white
uniform int uHasColormap;
uniform vec4 uEmission;
uniform int uHasEmissionMap;
uniform int uLit;              // 0 for unlit shaders, lines and text
uniform float uCutoff;         // < 0: no alpha test
uniform vec3 uLightDirection;  // the direction the light travels, world space
uniform vec4 uLightColor;      // rgb * intensity
uniform vec4 uAmbient;
uniform vec3 uCameraPosition;
// Point and spot lights: position, colour (rgb * intensity), range; spots also their direction and
// the cosines of their outer and inner half angles (a point light has outer cosine -2).
const int kMaxLocalLights = 16;
uniform int uLocalCount;
uniform vec3 uLocalPosition[kMaxLocalLights];
uniform vec3 uLocalColor[kMaxLocalLights];
uniform vec3 uLocalDirection[kMaxLocalLights];
uniform vec3 uLocalShape[kMaxLocalLights];  // range, cos outer, cos inner
out vec4 fragColor;
vec3 LocalLight(int i, vec3 n, vec3 v) {
    vec3 toLight = uLocalPosition[i] - vWorld;
    float d = length(toLight);
    float range = uLocalShape[i].x;
    if (d >= range || d <= 0.0) return vec3(0.0);
    vec3 l = toLight / d;
    // Falls to nothing at the range.
    float t = d / range;
    float fade = clamp(1.0 - t * t, 0.0, 1.0);
    fade *= fade;
    float cone = 1.0;
    if (uLocalShape[i].y > -1.5) cone = smoothstep(uLocalShape[i].y, uLocalShape[i].z, dot(-l, uLocalDirection[i]));
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.15 : 0.0;
    return uLocalColor[i] * (diffuse + specular) * fade * cone;
}
void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 tint = uColor;
    if (uPaintable == 1) {
        float mask = uHasColormap == 1 ? texture(uColormap, vUv).r : 1.0;
        tint = mix(uColor, uSecondaryColor, mask);
        tint.a = uColor.a;
    }
    vec4 albedo = tex * tint * vColor;
    if (uCutoff >= 0.0 && albedo.a < uCutoff) discard;
    vec3 rgb = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 l = normalize(-uLightDirection);
        float diffuse = max(dot(n, l), 0.0);
        vec3 v = normalize(uCameraPosition - vWorld);
        vec3 h = normalize(l + v);
        float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.15 : 0.0;
        rgb = albedo.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse) + uLightColor.rgb * specular;
        for (int i = 0; i < uLocalCount && i < kMaxLocalLights; ++i) rgb += albedo.rgb * LocalLight(i, n, v);
    }
    vec3 emission = uEmission.rgb;
    if (uHasEmissionMap == 1) emission *= texture(uEmissionMap, vUv).rgb;
    fragColor = vec4(rgb + emission, albedo.a);
}
)";

}  // namespace ForwardShaders
