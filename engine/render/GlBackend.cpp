/*
 * Draws the game through OpenGL 3.3: meshes in instanced batches, world-space effect triangles and
 * the user interface. An optional shadow pass first fills a depth map from the light; BeginFrame
 * then clears a multisampled target and sets the per-frame uniforms, the draw calls add to it, and
 * EndFrame resolves it and copies it to the window. GPU copies of meshes and interface textures
 * are made on first use and refreshed when their version number changes. Much state passes between
 * the methods through GL's own bindings and switches, so the order of calls matters.
 */
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "engine/ui/UiBatch.h"

namespace tavrill {
namespace {

// Shared by the lit pass and the shadow pass, so what sways casts a swaying shadow.
constexpr const char* kMovedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform float uTime;
uniform int uMotion;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
// Sway: the top of the object swings about its foot, each object in its own phase.
// Waves: the surface heaves along its radius in two slow crossing swells.
vec3 Moved(vec3 local, vec3 world) {
    vec3 origin = iModel[3].xyz;
    float phase = dot(origin, vec3(0.37, 0.21, 0.29));
    if (uMotion == 1) {
        float bend = max(local.y, 0.0) * max(local.y, 0.0) * 0.055;
        vec3 swing = iModel[0].xyz * sin(uTime * 1.7 + phase) + iModel[2].xyz * 0.6 * sin(uTime * 1.1 + phase * 1.7);
        return world + swing * bend;
    }
    if (uMotion == 2) {
        vec3 radial = normalize(world - origin);
        float h = sin(dot(world, vec3(0.9, 0.3, 0.5)) + uTime * 1.3) + sin(dot(world, vec3(-0.4, 0.8, 0.6)) * 1.4 + uTime);
        return world + radial * h * 0.05;
    }
    return world;
}
void main() {
    vec3 world = Moved(aPosition, (iModel * vec4(aPosition, 1.0)).xyz);
    vWorld = world;
    // The inverse transpose of a rotation-and-scale matrix, without inverting:
    // divide by the squared scale of each axis, then rotate and scale.
    vec3 squaredScale = vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                             dot(iModel[2].xyz, iModel[2].xyz));
    vNormal = mat3(iModel) * (aNormal / squaredScale);
    vColor = aColor * iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The shadow target has no colour buffer, and the rasterizer writes depth by itself, so there is
// nothing to compute per fragment.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Sun plus a sky/ground ambient blended by how much the face turns to the sun,
// and a rim term on silhouettes so small props read against the planet. The
// shadow map darkens only the sun's share; shiny surfaces glint.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;
uniform float uRimStrength;
uniform vec3 uCameraPosition;
uniform int uUnlit;
uniform float uTime;
uniform int uMotion;
uniform float uShine;
uniform int uUseShadow;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 fragColor;
float Sunlit(vec3 n, float facing) {
    if (uUseShadow == 0 || facing <= 0.0) return 1.0;
    vec4 clip = uShadowMatrix * vec4(vWorld + n * 0.05, 1.0);
    vec3 s = clip.xyz / clip.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(s.xy + vec2(x, y) * uShadowTexel * 1.5, s.z - 0.0008));
    return sum / 9.0;
}
void main() {
    if (uUnlit != 0) { fragColor = vColor; return; }
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, facing * 0.5 + 0.5);
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), 3.0) * uRimStrength;
    float sun = max(facing, 0.0) * Sunlit(n, facing);
    vec3 base = vColor.rgb;
    if (uMotion == 2) base *= 1.0 + 0.07 * sin(dot(vWorld, vec3(1.7, 0.9, 1.3)) * 1.6 + uTime * 2.1);
    vec3 color = base * (ambient + uLightColor * sun) + uRimColor * rim;
    if (uShine > 0.0) {
        vec3 halfway = normalize(toCamera - uLightDirection);
        float glint = 0.7 + 0.3 * sin(uTime * 3.5 + dot(vWorld, vec3(3.1, 1.7, 2.3)));
        color += uLightColor * pow(max(dot(n, halfway), 0.0), 24.0) * uShine * glint * sun;
    }
    fragColor = vec4(color, vColor.a);
}
)";

// Positions arrive in world space, so there is no model matrix. Colour stays at location 2 because
// the effect buffer uses the same VertexLayout as meshes; the normal at location 1 simply goes
// unread.
constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

constexpr const char* kEffectFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels with a top-left origin and y pointing down to clip space. On an 800x600 screen, (0,
// 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so with the white texture bound the colour comes
// through unchanged and plain fills need no program of their own.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns 0 on failure, a name GL doesn't give to a real shader, after logging as much of the
// driver's message as fits the buffer.
GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("GL: shader failed to compile: ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from one vertex and one fragment source. A result of 0 means a compile or link
// error that has already been logged; CreatePrograms tests for it.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is merely marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("GL: program failed to link: ", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A name the linked program doesn't use gives -1, and GL silently ignores values set at -1. A
// misspelt name therefore shows up as a missing effect, not as an error.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Refills a stream buffer. Mesa's threaded GL queues small uploads but makes the
// game thread wait for the driver (and run its pending draws) on a big one, so
// per-frame data goes up in pieces.
void UploadStream(GLenum target, const void* data, std::size_t bytes) {
    constexpr std::size_t kPiece = 4096;
    // Passing no data gives the buffer fresh storage, so draws still reading the old contents keep
    // them and the new upload needn't wait for them.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    const auto* bytesIn = static_cast<const std::uint8_t*>(data);
    // The last piece is cut to what remains: 10000 bytes go up as 4096, 4096 and 1808. With 0
    // bytes the loop doesn't run.
    for (std::size_t offset = 0; offset < bytes; offset += kPiece)
        glBufferSubData(target, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(std::min(kPiece, bytes - offset)), bytesIn + offset);
}

// Describes MeshVertex to the vertex array that is bound now, reading from the buffer bound to
// GL_ARRAY_BUFFER now, so both must be bound before the call. The numbers must match the layout
// locations in the shaders.
void VertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

// Adds the per-instance attributes to the bound vertex array, read from the buffer bound to
// GL_ARRAY_BUFFER at the time. A mat4 attribute takes four locations, one per column, so iModel at
// 3 fills 3 to 6 and the colour comes at 7.
void InstanceLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        // Column 2, for example, goes to location 5 and starts 32 bytes into the matrix.
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(glm::vec4) * column));
        // A divisor of 1 moves on once per instance instead of once per vertex, so all vertices of
        // one copy share its matrix.
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(7, 1);
}

}  // namespace

std::string GlBackend::Driver() const {
    auto text = [](GLenum name) {
        // glGetString may return null, which a std::string can't be built from.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

// Needs the window's GL context to be current. A failed check or creation step logs its reason and
// returns before _ready is assigned at the end.
GlBackend::GlBackend(Window& window) : _window(window) {
    if (!window.IsOpen()) {
        Log::Error("GL: the window is not open");
        return;
    }
    // epoxy packs the version as ten times the major number plus the minor, so 33 means 3.3, which
    // the #version 330 shaders need.
    if (epoxy_gl_version() < 33) {
        Log::Error("GL: need version 3.3, have ", epoxy_gl_version());
        return;
    }
    if (!CreatePrograms() || !CreateShadowMap()) return;
    // Made before any mesh is uploaded, because Upload records this buffer in each mesh's vertex
    // array. Later refills keep the same buffer name, so those records stay valid.
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_effectVao);
    glGenBuffers(1, &_effectBuffer);
    glBindVertexArray(_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, _effectBuffer);
    VertexLayout();

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVertexBuffer);
    glGenBuffers(1, &_uiIndexBuffer);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertexBuffer);
    // The index buffer binding is stored in the vertex array, so DrawUi gets it back by binding
    // _uiVao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndexBuffer);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer binding can't replace the one stored in _uiVao.
    glBindVertexArray(0);

    // One opaque white texel, which stands in wherever UiTextureFor has no usable texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With the single level given here, the texture
    // would count as incomplete and not show its white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // At most four samples per pixel, fewer where the driver's limit is lower.
    _samples = std::min(4, static_cast<int>(maxSamples));
    // GL keeps an error until it is asked for, so this one query catches a failure in any of the
    // calls above.
    _ready = glGetError() == GL_NO_ERROR;
    if (!_ready) Log::Error("GL: setting up the renderer failed");
}

GlBackend::~GlBackend() {
    if (!_window.IsOpen()) return;  // the context went with the window
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [id, t] : _uiTextures) glDeleteTextures(1, &t.id);
    // Deletes the offscreen framebuffers and their storage, which CreateTargets made for the last
    // frame size.
    DestroyTargets();
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowTexture);
    glDeleteProgram(_depthProgram);
    glDeleteTextures(1, &_whiteTexture);
    const GLuint buffers[] = {_instanceBuffer, _effectBuffer, _uiVertexBuffer, _uiIndexBuffer};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {_effectVao, _uiVao};
    glDeleteVertexArrays(2, arrays);
    glDeleteProgram(_litProgram);
    glDeleteProgram(_effectProgram);
    glDeleteProgram(_uiProgram);
}

// Links the four programs and looks up their uniforms once, since locations stay fixed for as long
// as a program isn't linked again. Fails as a whole if any program is missing, before any lookup.
bool GlBackend::CreatePrograms() {
    _litProgram = LinkProgram(kMovedVertex, kLitFragment);
    // Same vertex shader as the lit program, but the uniforms still have to be looked up and set
    // separately: each program keeps its own values.
    _depthProgram = LinkProgram(kMovedVertex, kDepthFragment);
    _effectProgram = LinkProgram(kEffectVertex, kEffectFragment);
    _uiProgram = LinkProgram(kUiVertex, kUiFragment);
    if (!_litProgram || !_effectProgram || !_uiProgram || !_depthProgram) return false;
    _uniforms.litViewProjection = Uniform(_litProgram, "uViewProjection");
    _uniforms.lightDirection = Uniform(_litProgram, "uLightDirection");
    _uniforms.lightColor = Uniform(_litProgram, "uLightColor");
    _uniforms.skyAmbient = Uniform(_litProgram, "uSkyAmbient");
    _uniforms.groundAmbient = Uniform(_litProgram, "uGroundAmbient");
    _uniforms.rimColor = Uniform(_litProgram, "uRimColor");
    _uniforms.rimStrength = Uniform(_litProgram, "uRimStrength");
    _uniforms.cameraPosition = Uniform(_litProgram, "uCameraPosition");
    _uniforms.unlit = Uniform(_litProgram, "uUnlit");
    _uniforms.litTime = Uniform(_litProgram, "uTime");
    _uniforms.litMotion = Uniform(_litProgram, "uMotion");
    _uniforms.shine = Uniform(_litProgram, "uShine");
    _uniforms.useShadow = Uniform(_litProgram, "uUseShadow");
    _uniforms.shadowMatrix = Uniform(_litProgram, "uShadowMatrix");
    _uniforms.shadowMap = Uniform(_litProgram, "uShadowMap");
    _uniforms.shadowTexel = Uniform(_litProgram, "uShadowTexel");
    _uniforms.depthViewProjection = Uniform(_depthProgram, "uViewProjection");
    _uniforms.depthTime = Uniform(_depthProgram, "uTime");
    _uniforms.depthMotion = Uniform(_depthProgram, "uMotion");
    _uniforms.effectViewProjection = Uniform(_effectProgram, "uViewProjection");
    _uniforms.uiScreenSize = Uniform(_uiProgram, "uScreenSize");
    _uniforms.uiTexture = Uniform(_uiProgram, "uTexture");
    return true;
}

// A depth texture compared in the sampler: each lookup is already a filtered
// lit-or-shaded fraction, and the shader averages a few of them (PCF).
bool GlBackend::CreateShadowMap() {
    glGenTextures(1, &_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The shader's averaging reaches past its own texel, so near the border the edge value is
    // repeated instead of wrapping round to the far side of the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for sampler2DShadow: a lookup then compares the depth passed in with the stored one.
    // With GL_LEQUAL the result is 1, lit, when nothing nearer to the light was drawn there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // There is no colour attachment. Left at their defaults, the draw and read buffers would name
    // one, and the framebuffer could be judged incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Error("GL: the shadow map target is incomplete");
    return complete;
}

// Starts drawing depth as seen from the light. Must run before BeginFrame, which reads
// _shadowDrawn and then switches to the multisampled target.
void GlBackend::BeginShadowPass(const FrameSetup& setup) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // The depth mask also governs glClear. Blended draws and DrawUi leave it off, so without this
    // line the map would keep the previous frame's depths.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // open meshes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steeply slanted faces, so that a surface
    // doesn't shade itself in stripes. EndShadowPass switches it off again for the normal draws.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_depthProgram);
    // BeginFrame passes the same matrix to the lit shader to find a point in the map, so both
    // calls need matching values in their setup.
    glUniformMatrix4fv(_uniforms.depthViewProjection, 1, GL_FALSE, glm::value_ptr(setup.shadowViewProjection));
    glUniform1f(_uniforms.depthTime, setup.time);
    _shadowDrawn = true;
}

// Draws depth for all copies of a mesh in one call, between BeginShadowPass and EndShadowPass. Of
// the surface, only the motion matters, so that the shadow moves with its object.
void GlBackend::DrawShadowCasters(const MeshPtr& mesh, std::span<const InstanceData> instances,
                                  const SurfaceState& surface) {
    if (instances.empty()) return;
    GpuMesh& gpu = Upload(mesh);
    glUseProgram(_depthProgram);
    glUniform1i(_uniforms.depthMotion, static_cast<int>(surface.motion));
    glBindVertexArray(gpu.vao);
    // The vertex array doesn't hold the GL_ARRAY_BUFFER binding, and Upload may have left the
    // mesh's own vertex buffer there. Without this bind the instance data would overwrite the
    // mesh's vertices.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    UploadStream(GL_ARRAY_BUFFER, instances.data(), instances.size_bytes());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

// Leaves the window's framebuffer bound but the viewport at shadow map size; BeginFrame sets both
// for the scene.
void GlBackend::EndShadowPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A drawable size of 0 is raised to 1, which keeps the render targets from having no pixels and
// later divisions by the size from dividing by zero.
glm::ivec2 GlBackend::FrameSize() const { return glm::max(_window.DrawableSize(), glm::ivec2(1)); }

// Replaces the offscreen storage with one multisampled pair, colour and depth, that the scene is
// drawn into, and one plain colour buffer that receives the averaged picture.
void GlBackend::CreateTargets(glm::ivec2 size) {
    DestroyTargets();
    _targetSize = size;
    glGenFramebuffers(1, &_msaaFramebuffer);
    glGenRenderbuffers(1, &_msaaColor);
    glGenRenderbuffers(1, &_msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
    // Depth must have the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);

    glGenFramebuffers(1, &_resolveFramebuffer);
    glGenRenderbuffers(1, &_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GL: offscreen target incomplete at ", size.x, "x", size.y);
    // The new buffers hold no picture yet, so ReadPixels refuses until the next EndFrame.
    _hasFrame = false;
}

void GlBackend::DestroyTargets() {
    const GLuint framebuffers[] = {_msaaFramebuffer, _resolveFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint renderbuffers[] = {_msaaColor, _msaaDepth, _resolveColor};
    glDeleteRenderbuffers(3, renderbuffers);
    // Cleared so that another call does no harm: GL ignores the name 0 when deleting.
    _msaaFramebuffer = _resolveFramebuffer = _msaaColor = _msaaDepth = _resolveColor = 0;
}

// Prepares the target and the values that hold for the whole frame. Must come after the shadow
// pass, if there is one, and before any draw.
void GlBackend::BeginFrame(const FrameSetup& setup) {
    _setup = setup;
    const glm::ivec2 size = FrameSize();
    // The targets are rebuilt only when the drawable size has changed, as after a window resize.
    if (size != _targetSize) CreateTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
    glViewport(0, 0, size.x, size.y);
    const glm::vec4& c = setup.camera.background;
    glClearColor(c.r, c.g, c.b, 1.0f);
    // glClear skips depth while the mask is off, and the previous frame's DrawUi or blended draws
    // may have left it off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our faces are clockwise seen from outside

    const glm::mat4 viewProjection = setup.camera.projection * setup.camera.view;
    // Uniform values stay with their program, so these are set once per frame and DrawInstances
    // sets just those that vary by surface.
    glUseProgram(_litProgram);
    glUniformMatrix4fv(_uniforms.litViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const LightSettings& l = setup.light;
    glUniform3fv(_uniforms.lightDirection, 1, glm::value_ptr(setup.lightDirection));
    const glm::vec3 sun = l.color * l.intensity;
    glUniform3fv(_uniforms.lightColor, 1, glm::value_ptr(sun));
    glUniform3fv(_uniforms.skyAmbient, 1, glm::value_ptr(l.skyAmbient));
    glUniform3fv(_uniforms.groundAmbient, 1, glm::value_ptr(l.groundAmbient));
    glUniform3fv(_uniforms.rimColor, 1, glm::value_ptr(l.rimColor));
    glUniform1f(_uniforms.rimStrength, l.rimStrength);
    glUniform3fv(_uniforms.cameraPosition, 1, glm::value_ptr(setup.camera.position));
    glUniform1f(_uniforms.litTime, setup.time);
    // Shadows need both the setting and a shadow pass since the last BeginFrame; otherwise the map
    // would hold depths from an older frame.
    const bool shadows = setup.shadowMap && _shadowDrawn;
    glUniform1i(_uniforms.useShadow, shadows ? 1 : 0);
    glUniformMatrix4fv(_uniforms.shadowMatrix, 1, GL_FALSE, glm::value_ptr(setup.shadowViewProjection));
    // The value is a texture unit, not a texture name: the shadow map sits on unit 1 and leaves
    // unit 0 to the interface textures.
    glUniform1i(_uniforms.shadowMap, 1);
    // The width and height of one map texel in texture coordinates, used by the shader to step
    // between neighbouring samples.
    glUniform2f(_uniforms.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    // Back to unit 0, so later texture binds don't push the shadow map out of unit 1.
    glActiveTexture(GL_TEXTURE0);
    // Used up here, so a frame without its own shadow pass is drawn unshadowed.
    _shadowDrawn = false;
    glUseProgram(_effectProgram);
    glUniformMatrix4fv(_uniforms.effectViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// Returns the GPU copy of a mesh, creating it on first use and refilling it when the mesh's
// version has moved on. A change to vertices or indices that leaves the version alone isn't picked
// up. May change the bound vertex array and array buffer, so callers bind theirs afterwards.
GlBackend::GpuMesh& GlBackend::Upload(const MeshPtr& mesh) {
    GpuMesh& gpu = _meshes[mesh->Id()];
    if (gpu.vao && gpu.version == mesh->Version()) return gpu;
    // The layout is recorded once per mesh; a new version refills the same buffers and needs no
    // new layout.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        VertexLayout();
        // Each attribute remembers the buffer bound when it was described, so the mesh's
        // attributes read its own buffer and the instance ones the shared buffer.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        InstanceLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    }
    // Binding the vertex array also brings back its index buffer, which the second glBufferData
    // below fills. With another array bound, that call would overwrite a different mesh's indices.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Held as a weak reference, so this cache doesn't keep the mesh alive; ReleaseExpiredMeshes
    // looks for those that are gone.
    gpu.mesh = mesh;
    gpu.version = mesh->Version();
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return gpu;
}

// Draws all copies of a mesh in one call with one surface state. Transparent batches should follow
// the opaque ones, and be sorted from far to near, as blending depends on what is already there.
void GlBackend::DrawInstances(const MeshPtr& mesh, std::span<const InstanceData> instances,
                              const SurfaceState& surface) {
    if (instances.empty()) return;
    GpuMesh& gpu = Upload(mesh);
    glUseProgram(_litProgram);
    glUniform1i(_uniforms.unlit, surface.unlit ? 1 : 0);
    glUniform1i(_uniforms.litMotion, static_cast<int>(surface.motion));
    glUniform1f(_uniforms.shine, surface.shine);
    if (surface.transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent faces are still hidden by nearer opaque ones, but write no depth themselves,
        // so they don't cut out other transparent things drawn later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // DrawTriangles turns culling off, and effects may be drawn between mesh batches.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    // As in the shadow pass, bound again because Upload may have left the mesh's vertex buffer in
    // this slot.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    UploadStream(GL_ARRAY_BUFFER, instances.data(), instances.size_bytes());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

// Draws world-space triangles without light, blended over what is there. Each group of three
// vertices is one triangle; no indices are used.
void GlBackend::DrawTriangles(std::span<const MeshVertex> vertices) {
    if (vertices.empty()) return;
    glUseProgram(_effectProgram);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Effects are tested against the scene's depth but leave none, so overlapping sparks all show.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // ribbons and sparks show both sides
    glBindVertexArray(_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, _effectBuffer);
    UploadStream(GL_ARRAY_BUFFER, vertices.data(), vertices.size_bytes());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Finds the GL texture for a batch handle, uploading it on first use or when its version changes.
// Uploading binds the texture to the active unit, which DrawUi has set to 0.
unsigned GlBackend::UiTextureFor(const UiBatch& batch, std::uint32_t handle) {
    const UiTexture* texture = batch.Texture(handle);
    // An unknown handle, an empty size or too few bytes falls back to white; a 16x16 image needs
    // 1024 bytes. The byte check keeps glTexImage2D from reading past the end of the data.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) * texture->height * 4)
        return _whiteTexture;
    GpuTexture& gpu = _uiTextures[handle];
    // The filter is applied below this check too, so switching it takes effect with the next
    // version.
    if (gpu.id && gpu.version == texture->version) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture->version;
    return gpu.id;
}

// Draws the interface over the finished scene, so it belongs after the mesh and effect draws and
// before EndFrame. All vertices and indices go up once, and each command then draws its own range
// with its own texture.
void GlBackend::DrawUi(const UiBatch& batch) {
    if (batch.Commands().empty()) return;
    glUseProgram(_uiProgram);
    // Interface positions are pixels of the current target, whose size BeginFrame has brought up
    // to date.
    glUniform2f(_uniforms.uiScreenSize, static_cast<float>(_targetSize.x), static_cast<float>(_targetSize.y));
    glUniform1i(_uniforms.uiTexture, 0);
    // Without a depth test the order of the commands decides what lies on top: later ones cover
    // earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertexBuffer);
    UploadStream(GL_ARRAY_BUFFER, batch.Vertices().data(), batch.Vertices().size_bytes());
    // Goes into _uiIndexBuffer, which binding _uiVao has made the current index buffer.
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, batch.Indices().data(), batch.Indices().size_bytes());
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& command : batch.Commands()) {
        glBindTexture(GL_TEXTURE_2D, UiTextureFor(batch, command.texture));
        // With a buffer bound, the last argument is a byte offset in pointer form: a command
        // starting at index 6 begins at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t)));
    }
    glEnable(GL_DEPTH_TEST);
}

// Finishes the picture in two copies: the first averages the samples into the resolve buffer, the
// second puts the result in the window. The resolve buffer stays readable for ReadPixels
// afterwards.
void GlBackend::EndFrame() {
    glBindVertexArray(0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
    // Source and target rectangles must be the same size when samples are resolved.
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, 0, 0, _targetSize.x, _targetSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, 0, 0, _targetSize.x, _targetSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _hasFrame = true;
    // Looks for dead meshes once in 300 frames, as a walk through the whole cache each frame would
    // be wasted work.
    if (++_frames % 300 == 0) ReleaseExpiredMeshes();
}

// Frees the GPU objects of meshes that no one owns any more. Needs the GL context, as the deletes
// go straight to the driver.
void GlBackend::ReleaseExpiredMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // erase returns the next entry, so the loop steps forward itself only when it keeps
            // one.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the last finished frame as RGBA bytes, top row first. Returns false and leaves both
// outputs alone when no frame has been finished since the targets were made.
bool GlBackend::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
    if (!_hasFrame) return false;
    size = _targetSize;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * size.y);
    // Read from the resolve buffer, because GL doesn't allow glReadPixels on a multisampled
    // framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are turned over: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < size.y; ++y) std::copy_n(bottomUp.data() + row * (size.y - 1 - y), row, rgba.data() + row * y);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace tavrill
