/*
 * Holds the GLSL text of the shaders, with both stages of a program in one string and VERTEX
 * choosing between them. Common has to stand before any of the others, which take from it the
 * per-frame values, the vertex inputs, the output, the noise image and the functions for light,
 * haze and shadow. Other macros switch variants on, while BONES_PER_ROW, MAP_EDGE and MAP_RANGE
 * must be given values by whoever compiles the text. Colours are written already multiplied by
 * their opacity, so blending must not multiply them again.
 */
#include "platform/gl/Shaders.h"

namespace greenhold::shaders {

const std::string_view Common = R"glsl(
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;

layout(std140) uniform Frame {
    mat4 worldToClip;
    mat4 clipToWorld;
    mat4 worldToShadow;
    vec4 eye;
    vec4 toSun;
    vec4 sunlight;
    vec4 skyFill;
    vec4 groundFill;
    vec4 zenith;
    vec4 haze;
    float hazeStart;
    float hazeEnd;
    float seconds;
    float shadowTexelSize;
};

float HazeAt(vec3 point) {
    return clamp((distance(point, eye.xyz) - hazeStart) / (hazeEnd - hazeStart), 0.0, 1.0);
}

#ifdef VERTEX
#define varying out

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 boneAndGlow;
layout(location = 4) in vec2 uv;
layout(location = 5) in mat4 world;
layout(location = 9) in vec4 tint;
layout(location = 10) in vec4 emission;
layout(location = 11) in vec4 flash;
layout(location = 12) in float cutHeight;
layout(location = 13) in float firstBone;
layout(location = 14) in float adds;

vec3 FillLight(vec3 facing) {
    return mix(groundFill.rgb, skyFill.rgb, facing.y * 0.5 + 0.5);
}

// Rises faster than the cosine, which in authored colours would leave every wall dull.
vec3 SunLight(vec3 facing) {
    float cosine = max(dot(facing, toSun.xyz), 0.0);
    return sunlight.rgb * cosine * (2.0 - cosine);
}

// Lifted off the surface, so that the surface does not shade itself.
vec3 ShadowPoint(vec3 point, vec3 facing) {
    vec3 lifted = point + (facing * 2.6 + toSun.xyz * 1.5) * shadowTexelSize;
    return (worldToShadow * vec4(lifted, 1.0)).xyz * 0.5 + 0.5;
}
#else
#define varying in

out vec4 result;
uniform sampler2D noise;
#endif

uniform sampler2DShadow shadowMap;

// Less sunlight than this, under half a step of the screen's colours, is not looked up in the shadow map.
#define SUNLESS (0.5 / 255.0)

// One read, which the device filters between the four texels about the point: a soft edge a texel wide.
float Sunniness(vec3 point) {
    vec2 offCentre = abs(point.xy - 0.5);
    return max(textureLod(shadowMap, point, 0.0), smoothstep(0.48, 0.5, max(offCentre.x, offCentre.y)));
}
)glsl";

// Haze, flash and glow are already in both colours when they leave the vertex stage, so a pixel
// has just to choose between them. A bone's pose is three texels, each a row of its matrix, hence
// the vector on the left; with 100 bones a row, bone 205 starts at column 15 of row 2. Dividing
// the normal by the squared scale before applying the axes keeps it upright under uneven scaling:
// a scale of 2 becomes 1/2. The cut also discards in the depth pass, so that removed parts cast no
// shadow.
const std::string_view Model = R"glsl(
// The colour out of the sun and in it; the shadow map only chooses between them.
varying vec4 shaded;
#ifdef SUN_BY_VERTEX
vec3 sunny;
#else
varying vec3 sunny;
varying vec3 shadowPoint;
#endif
#if defined(CUT) || defined(TEXTURED)
varying vec3 modelPoint;
varying float belowCut;
#endif

#ifdef VERTEX
uniform sampler2D bones;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec4 _Opacity;

void main() {
    vec3 local = position;
    vec3 facing = normal;
#ifdef POSED
    int bone = int(firstBone + boneAndGlow.x);
    ivec2 texel = ivec2(bone % BONES_PER_ROW * 3, bone / BONES_PER_ROW);
    mat3x4 pose = mat3x4(texelFetch(bones, texel, 0), texelFetch(bones, texel + ivec2(1, 0), 0),
                         texelFetch(bones, texel + ivec2(2, 0), 0));
    local = vec4(position, 1.0) * pose;
    facing = vec4(normal, 0.0) * pose;
#endif
    vec3 point = (world * vec4(local, 1.0)).xyz;
#if defined(CUT) || defined(TEXTURED)
    modelPoint = local;
    belowCut = cutHeight - point.y;
#endif

#ifdef DEPTH_ONLY
    gl_Position = worldToShadow * vec4(point, 1.0);
#else
    gl_Position = worldToClip * vec4(point, 1.0);
    mat3 axes = mat3(world);
    vec3 squaredScale = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
    facing = normalize(axes * (facing / max(squaredScale, 1e-8)));
    vec4 paint = colour * tint * _Color;
#ifdef UNLIT
    float glow = 1.0;
#else
    float glow = boneAndGlow.y / 255.0;
#endif
    // Faces turned to the viewer get a little extra, so that the shaded side of a thing keeps its form.
    float frontal = max(dot(facing, normalize(eye.xyz - point)), 0.0);
    vec3 fill = mix(FillLight(facing) * (1.02 + 0.2 * frontal), vec3(1.0), glow);
    vec3 dark = paint.rgb * fill + emission.rgb + _EmissionColor.rgb;
    float hazy = HazeAt(point);
    shaded = vec4(mix(mix(dark, flash.rgb, flash.a), haze.rgb, hazy), paint.a * _Opacity.x);
    sunny = shaded.rgb + paint.rgb * SunLight(facing) * (1.0 - glow) * (1.0 - flash.a) * (1.0 - hazy);
#ifdef SUN_BY_VERTEX
    // What is small on the screen takes its sunlight at its corners: it stands in a shadow or out of it.
    if (any(greaterThan(sunny - shaded.rgb, vec3(SUNLESS)))) {
        shaded.rgb = mix(shaded.rgb, sunny, Sunniness(ShadowPoint(point, facing)));
    }
#else
    shadowPoint = ShadowPoint(point, facing);
#endif
#endif
}
#else
uniform sampler2D _BaseMap;
uniform vec4 _Cutout;

void main() {
#ifdef CUT
    if (belowCut < 0.0 || texture(noise, modelPoint.xz + modelPoint.y * 0.5).g < _Cutout.x) discard;
#endif
#ifndef DEPTH_ONLY
    vec3 lit = shaded.rgb;
#if !defined(UNLIT) && !defined(SUN_BY_VERTEX)
    // Faces turned from the sun, glowing ones and those lost in the haze take nothing from it: the map is not read.
    if (any(greaterThan(sunny - lit, vec3(SUNLESS)))) lit = mix(lit, sunny, Sunniness(shadowPoint));
#endif
#ifdef CUT
    // The inside shows through the cut; one flat colour makes it read as a solid cap.
    lit = gl_FrontFacing ? lit + 0.3 * step(belowCut, 0.08) : vec3(0.86, 0.7, 0.46);
#endif
    result = vec4(lit, 1.0) * shaded.a;
#ifdef TEXTURED
    result *= texture(_BaseMap, vec2(0.5 + modelPoint.x, 0.5 - modelPoint.y));
#endif
#endif
}
#endif
)glsl";

// Inside is a soft step centred on zero: with a softness of 0.05 it runs from 0 at -0.025 to 1 at
// 0.025. Layers go on in order, each over the last: dry ground, lawn, path, the strip by the
// water, then rock, which starts at a steepness of 0.17 and is full at 0.27. In the map, 0.5 in
// red or green marks the edge of path or water, with lower values inside, and blue darkens. The
// normal is used as it comes, so the world matrix must not turn the ground. GreenDepth names its
// mip level because it reads inside a branch.
const std::string_view Ground = R"glsl(
varying vec3 fill;
varying vec3 sun;
varying vec3 shadowPoint;
varying vec3 point;
varying float steep;

#ifdef VERTEX
void main() {
    point = (world * vec4(position, 1.0)).xyz;
    gl_Position = worldToClip * vec4(point, 1.0);
    fill = FillLight(normal);
    sun = SunLight(normal);
    shadowPoint = ShadowPoint(point, normal);
    steep = 1.0 - normal.y;
}
#else
uniform sampler2D _GreenMap;
uniform vec4 _PivotPos;
uniform vec4 _CamSize;
uniform sampler2D _Map;
uniform vec4 _MapArea;
uniform vec4 _Sand;
uniform vec4 _Dust;
uniform vec4 _Path;
uniform vec4 _Rock;
uniform vec4 _Grass;
uniform vec4 _Leaf;

float Inside(float depth, float softness) {
    return clamp(depth / softness + 0.5, 0.0, 1.0);
}

// How far inside green land, in metres. Without a map there is no green; off its edge the ground is dry.
float GreenDepth(vec2 at) {
    vec2 onMap = (at - _PivotPos.xy) * _CamSize.xy;
    if (_CamSize.x > 0.0 && onMap == clamp(onMap, 0.0, 1.0)) {
        return (textureLod(_GreenMap, vec2(onMap.x, 1.0 - onMap.y), 0.0).a * 2.0 - 1.0) * MAP_EDGE;
    }
    return -MAP_EDGE;
}

void main() {
    // Level ground comes in large triangles, so what changes across it is worked out here.
    vec2 place = point.xz;
    float hazy = HazeAt(point);
    vec3 map = texture(_Map, (place - _MapArea.xy) * _MapArea.zw).rgb;
    vec3 broad = texture(noise, place / 61.0).rgb;
    vec3 fine = texture(noise, place / 13.0).rgb;
    float ragged = fine.g - 0.5;
    float fromPath = (map.r - 0.5) * MAP_RANGE + ragged * 1.1;
    float fromWater = (map.g - 0.5) * MAP_RANGE + ragged * 0.8;
    float patches = broad.g + ragged * 0.12;

    vec3 dry = mix(_Sand.rgb, _Dust.rgb, 0.34 * Inside(patches - 0.53, 0.008) + 0.3 * Inside(patches - 0.63, 0.008) +
                                             0.3 * broad.r);
    dry *= 1.0 + 0.045 * Inside(0.36 - patches, 0.008);
    float crack = Inside(clamp((patches - 0.57) * 1.2, -0.1, 0.11) - fine.b, 0.06);
    dry = mix(dry, _Rock.rgb, crack * 0.45);

    float green = GreenDepth(place) + ragged * 2.0 + (broad.g - 0.5) * 3.0;
    vec3 lawn = mix(_Grass.rgb, _Leaf.rgb, 0.17 * Inside(patches - 0.5, 0.008) + 0.22 * fine.r);
    lawn *= 1.0 + vec3(0.15, 0.06, 0.0) * Inside(0.4 - fine.g * 0.6 - broad.g * 0.4, 0.01);
    lawn = mix(lawn * vec3(1.16, 1.07, 0.95), lawn, Inside(green - 0.55, 0.06));
    // A dark lip under the turf's edge makes it lie on the sand.
    dry *= 1.0 - 0.14 * Inside(green + 0.16, 0.08);
    vec3 paint = mix(dry, lawn, Inside(green, 0.05));

    paint *= 1.0 - 0.09 * Inside(0.14 - fromPath, 0.06);
    vec3 path = _Path.rgb * mix(vec3(0.98, 0.955, 0.92), vec3(1.0), Inside(-0.55 - fromPath - ragged, 0.1));
    paint = mix(paint, path, Inside(-fromPath, 0.05));
    paint = mix(paint, _Dust.rgb * 0.93, Inside(0.9 - fromWater, 0.06));
    paint = mix(paint, _Rock.rgb, Inside(steep - 0.22, 0.1));
    paint *= mix(vec3(0.76, 0.68, 0.76), vec3(1.0), map.b);

    vec3 light = fill;
    if (max(sun.r, max(sun.g, sun.b)) * (1.0 - hazy) > SUNLESS) light += sun * Sunniness(shadowPoint);
    result = vec4(mix(paint * light, haze.rgb, hazy), 1.0);
}
#endif
)glsl";

// Here the map's green channel is read the other way round from the ground's, so the distance
// grows from the bank into the water. Two noise reads drift in different directions, and their sum
// less 1 lies between -1 and 1. Foam is full where lap is below 0.28 and gone above 0.34; a pool's
// distance of 2 keeps lap at 1.42 or more, so a pool gets none. Opacity multiplies the colour
// after the haze, so distant water stays as transparent as near water.
const std::string_view Water = R"glsl(
varying vec3 shadowPoint;
varying vec2 place;
varying float hazy;

#ifdef VERTEX
void main() {
    vec3 point = (world * vec4(position, 1.0)).xyz;
    gl_Position = worldToClip * vec4(point, 1.0);
    shadowPoint = ShadowPoint(point, vec3(0.0, 1.0, 0.0));
    place = point.xz;
    hazy = HazeAt(point);
}
#else
uniform sampler2D _Map;
uniform vec4 _MapArea;
uniform vec4 _Color;
uniform vec4 _Opacity;
uniform vec4 _Smoothness;

void main() {
    // Water without a map is a pool, equally deep everywhere.
    float fromBank = 2.0;
    if (_MapArea.z > 0.0) fromBank = (0.5 - texture(_Map, (place - _MapArea.xy) * _MapArea.zw).g) * MAP_RANGE;
    float swell = texture(noise, (place + vec2(0.5, 0.2) * seconds) / 17.0).g;
    float chop = texture(noise, (place.yx + vec2(0.3, -0.25) * seconds) / 11.0).g;
    float waves = swell + chop - 1.0;

    vec3 paint = mix(_Color.rgb + vec3(0.16, 0.13, 0.05), _Color.rgb * vec3(0.72, 0.86, 0.98),
                     smoothstep(0.2, 2.8, fromBank + waves));
    paint += 0.045 * smoothstep(0.0, 0.02, waves) + vec3(0.4, 0.2, 0.14) * _Smoothness.x * smoothstep(0.24, 0.26, waves);
    float lap = fromBank + waves * 0.5 + 0.08 * sin(seconds * 1.7 + swell * 9.0);
    paint = mix(vec3(0.95, 0.99, 1.0), paint, smoothstep(0.28, 0.34, lap));
    paint *= mix(vec3(0.74, 0.8, 0.88), skyFill.rgb + sunlight.rgb, Sunniness(shadowPoint));
    result = vec4(mix(paint, haze.rgb, hazy), 1.0) * _Opacity.x;
}
#endif
)glsl";

// Needs no vertex data, just a draw of three vertices: their numbers give the corners (-1, -1),
// (3, -1) and (-1, 3). The depth is exactly 1, so over a buffer cleared to 1 the depth test must
// let equal values pass. The direction is normalised for each pixel because interpolation changes
// its length. Adding 0.25 to the height keeps the cloud pattern finite at the horizon, where its
// scale is 0.8 against 0.16 overhead. Below the horizon plain haze is left.
const std::string_view Sky = R"glsl(
varying vec3 direction;

#ifdef VERTEX
void main() {
    // One triangle that covers the view, on its far plane.
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 1.0, 1.0);
    vec4 far = clipToWorld * gl_Position;
    direction = far.xyz / far.w - eye.xyz;
}
#else
void main() {
    vec3 way = normalize(direction);
    vec3 paint = mix(haze.rgb, zenith.rgb, smoothstep(0.0, 0.4, way.y));
    float cloud = texture(noise, way.xz / (abs(way.y) + 0.25) * 0.2 + seconds * 0.003).g;
    result = vec4(mix(paint, vec3(1.0), 0.7 * smoothstep(0.6, 0.64, cloud) * smoothstep(0.03, 0.2, way.y)), 1.0);
}
#endif
)glsl";

// The depth variant keeps texels whose contrast is below 0.0833 or 16.6% of the brightest,
// whichever is more; a later draw of the same triangle that passes only for lesser depths then
// runs just on the edges. The walk samples halfway between two texels, so the image must be
// filtered linearly for a read to give their mean. Both distances are at least 1, so their sum is
// not zero. With ends at 1 and 7 the share is 0.5 - 1/8 = 0.375 of the one across; with equal ends
// it is 0.
const std::string_view Smooth = R"glsl(
#ifdef VERTEX
void main() {
    // One triangle that covers the picture, nearest of all.
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, -1.0, 1.0);
}
#else
uniform sampler2D image;

float Brightness(vec3 colour) {
    return dot(colour, vec3(0.299, 0.587, 0.114));
}

float BrightnessOf(ivec2 texel) {
    return Brightness(texelFetch(image, clamp(texel, ivec2(0), textureSize(image, 0) - 1), 0).rgb);
}

vec3 ColourAt(vec2 point) {
    return textureLod(image, point / vec2(textureSize(image, 0)), 0.0).rgb;
}

// An edge steps from texel to texel. Where a texel and the one across an edge from it differ, the edge is followed
// each way to where it steps, and the texel takes as much of the one across as lies on its side of the line that runs
// through the steps: most at a step, none halfway between two. Drawn for depths only, the program keeps the texels that
// are on no edge, whose colour stays as it is, and leaves out the rest.
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec2 centre = gl_FragCoord.xy;
    vec3 colour = texelFetch(image, texel, 0).rgb;
    float here = Brightness(colour);
    float north = BrightnessOf(texel + ivec2(0, 1));
    float south = BrightnessOf(texel - ivec2(0, 1));
    float east = BrightnessOf(texel + ivec2(1, 0));
    float west = BrightnessOf(texel - ivec2(1, 0));
    float darkest = min(here, min(min(north, south), min(east, west)));
    float brightest = max(here, max(max(north, south), max(east, west)));
#ifdef DEPTH_ONLY
    if (brightest - darkest >= max(0.0833, brightest * 0.166)) discard;
    result = vec4(colour, 1.0);
#else

    // An edge that runs along the rows changes the brightness more up the column than along the row.
    bool alongRows = abs(north - south) + abs(north + south - 2.0 * here) >=
                     abs(east - west) + abs(east + west - 2.0 * here);
    vec2 along = alongRows ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 across = alongRows ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
    float before = alongRows ? south : west;
    float after = alongRows ? north : east;
    // The edge lies on the side of the greater step.
    float step = abs(after - here);
    float neighbour = after;
    if (abs(before - here) > step) {
        step = abs(before - here);
        neighbour = before;
        across = -across;
    }
    float onEdge = (here + neighbour) / 2.0;

    vec2 ahead = centre + across * 0.5;
    vec2 behind = ahead;
    float aheadChange = 0.0;
    float behindChange = 0.0;
    bool aheadEnds = false;
    bool behindEnds = false;
    for (int i = 0; i < 3 && !(aheadEnds && behindEnds); ++i) {
        // Strides of one, two and four texels: seven each way in three looks.
        vec2 stride = along * float(1 << i);
        if (!aheadEnds) {
            ahead += stride;
            aheadChange = Brightness(ColourAt(ahead)) - onEdge;
            aheadEnds = abs(aheadChange) >= step / 4.0;
        }
        if (!behindEnds) {
            behind -= stride;
            behindChange = Brightness(ColourAt(behind)) - onEdge;
            behindEnds = abs(behindChange) >= step / 4.0;
        }
    }
    float toAhead = dot(ahead - centre, along);
    float toBehind = dot(centre - behind, along);
    // Only the end towards which the edge steps to this texel's side brings the line to it.
    float nearestChange = toAhead < toBehind ? aheadChange : behindChange;
    bool stepsHere = (nearestChange < 0.0) != (here < onEdge);
    float share = stepsHere ? 0.5 - min(toAhead, toBehind) / (toAhead + toBehind) : 0.0;
    result = vec4(ColourAt(centre + across * share), 1.0);
#endif
}
#endif
)glsl";

// The geometry only decides which pixels are written; what goes there is the texel at the same
// place in the image, unfiltered and with its alpha. The image must therefore cover the same
// pixels as the target, at the same scale and row order, since a fetch outside it has no defined
// colour.
const std::string_view Lay = R"glsl(
#ifdef VERTEX
void main() {
    gl_Position = worldToClip * vec4(position, 1.0);
}
#else
uniform sampler2D image;

void main() {
    result = texelFetch(image, ivec2(gl_FragCoord.xy), 0);
}
#endif
)glsl";

// A half-opaque red gives (0.5, 0, 0, 0.5), or (0.5, 0, 0, 0) when adds is 1, which hides nothing
// behind it. Grey is applied before the paint, so the vertex colour still tints a greyed image.
// With SCENE_DEPTHS the shader makes the depth test itself, because the scene's depths have
// another size: at half size, the pixel at 301.5 reads texel 150. Setting _SceneDepths.x to 0
// turns the test off without another program.
const std::string_view Flat = R"glsl(
varying vec4 paint;
varying vec2 imagePoint;

#ifdef VERTEX
void main() {
    gl_Position = worldToClip * vec4(position, 1.0);
    // Blending is premultiplied, so a colour that covers nothing adds to what lies behind.
    paint = vec4(colour.rgb, 1.0 - adds) * colour.a;
    imagePoint = uv;
}
#else
uniform sampler2D image;
uniform vec4 _Grey;
#ifdef SCENE_DEPTHS
uniform sampler2D sceneDepths;
// Whether to test against the depths of an enlarged scene, and how much smaller than the screen that is each way.
uniform vec4 _SceneDepths;
#endif

void main() {
#ifdef SCENE_DEPTHS
    if (_SceneDepths.x > 0.0 &&
        gl_FragCoord.z > texelFetch(sceneDepths, ivec2(gl_FragCoord.xy * _SceneDepths.yz), 0).r) discard;
#endif
    vec4 texel = texture(image, imagePoint);
    texel.rgb = mix(texel.rgb, vec3(dot(texel.rgb, vec3(0.3, 0.59, 0.11))), _Grey.x);
    result = texel * paint;
}
#endif
)glsl";

} // namespace greenhold::shaders
