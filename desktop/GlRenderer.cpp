/*
 * Draws the registered scene objects for each camera with one shader program, whose uniforms and
 * GL state the drawing methods share, so their order matters. RenderAllCameras takes cameras with
 * a target texture first, then the screen ones, and each goes through Render to DrawCamera. That
 * collects and sorts mesh items, then draws opaque items, lines, transparent items, particles and
 * text. The last three kinds that are not meshes are rebuilt on the CPU and share one dynamic
 * vertex buffer. Render targets and baked skins are kept by instance id until a periodic sweep.
 * Init must succeed before any drawing.
 */
#include "desktop/GlRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "desktop/gl/ForwardShaders.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4 (GpuMesh's layout)

// A point is on the inner side when x*px + y*py + z*pz + w is not negative. The normal is not unit
// length, so the result is a scaled distance, good for signs and comparisons only.
struct Plane4 {
    float x, y, z, w;
};

// The six planes of the view volume from a view-projection matrix in GL clip form.
std::array<Plane4, 6> FrustumPlanes(const Matrix4x4& m) {
    // A GL clip point is inside when -w <= x, y, z <= w. Each bound is the w row plus or minus
    // another row: x >= -w gives r3 + r0 >= 0, and x <= w gives r3 - r0 >= 0.
    auto row = [&](int r) { return Plane4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    const Plane4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane4 a, Plane4 b, float s) { return Plane4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    return {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1), add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
}

// Tests a box against each plane by its reach r along the plane's normal. For the plane x + 1 >=
// 0, a box centred at x = -3 with extent 1 gives -2 < -1 and is outside; with extent 2 it gives -2
// < -2, which is false, so a touching box is kept.
bool Outside(const std::array<Plane4, 6>& planes, const Bounds& b) {
    const Vector3 c = b.center, e = b.extents;
    for (const Plane4& p : planes) {
        const float r = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return true;
    }
    // A box near a corner of the view can be outside without lying wholly behind one plane. It is
    // then drawn needlessly, but a visible box is not dropped.
    return false;
}

// Bit n of the mask stands for layer n: a mask of 5 shows layers 0 and 2. The layer must be 0 to
// 31, since a wider shift is undefined; the unsigned casts keep bit 31 usable.
bool LayerVisible(int cullingMask, const GameObject& go) { return ((unsigned(cullingMask) >> unsigned(go.layer())) & 1u) != 0; }

constexpr int kMaxLocalLights = 16;  // as in the lit shader

// Decides by case-sensitive substrings of the shader name, so a match anywhere in the name turns
// lighting off for that material.
bool IsUnlitShader(std::string_view shader) {
    return shader.find("Unlit") != std::string_view::npos || shader.find("Sprites") != std::string_view::npos ||
           shader.find("UI/") != std::string_view::npos || shader.find("Particles") != std::string_view::npos;
}

// Appends one vertex in the kFloatsPerVertex layout. The normal is a fixed up vector, because the
// lines, particles and text built with it are drawn with uLit at 0.
void PushVertex(std::vector<float>& out, const Vector3& p, const Vector2& uv, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by 2, the
// normal (1,1,0) becomes (0.5,1,0), still at right angles to the edge (1,-1,0), which becomes
// (2,-1,0).
Matrix4x4 NormalMatrixOf(const Matrix4x4& model) { return model.inverse().transpose(); }

}  // namespace

// Deletes GL objects, so the context that made them must still be current.
GlRenderer::~GlRenderer() {
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (dynamic_.vao != 0) {
        glDeleteVertexArrays(1, &dynamic_.vao);
        glDeleteBuffers(1, &dynamic_.vbo);
    }
    // Clears the global backend only if it is this renderer, so another one installed meanwhile
    // stays in place.
    if (RenderBackend::current() == this) RenderBackend::SetCurrent(nullptr);
}

// Call once, with a GL context current. If the shader fails to build it returns false before the
// dynamic buffer exists, and the destructor then skips that buffer because its vao is still 0.
bool GlRenderer::Init(std::string& error) {
    if (!lit_.Build(ForwardShaders::kLitVertex, ForwardShaders::kLitFragment, error)) return false;
    // glUniform calls act on the program in use, so this must come before the sampler settings.
    // Units 0, 1 and 2 are the ones ApplyMaterial binds its textures to.
    lit_.Use();
    glUniform1i(lit_.Uniform("uMainTex"), 0);
    glUniform1i(lit_.Uniform("uColormap"), 1);
    glUniform1i(lit_.Uniform("uEmissionMap"), 2);
    glGenVertexArrays(1, &dynamic_.vao);
    glGenBuffers(1, &dynamic_.vbo);
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    // The stride is 12 floats, 48 bytes. The loop puts the four attributes at float offsets 0, 3,
    // 6 and 8, that is bytes 0, 12, 24 and 32; each pointer call also records the currently bound
    // vbo in the vao.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[i]);
    }
    glBindVertexArray(0);
    return true;
}

void GlRenderer::SetFont(ImFont* font, GLuint atlasTexture) {
    font_ = font;
    fontTexture_ = atlasTexture;
}

void GlRenderer::SetScreenSize(int width, int height) {
    // At least 1 by 1, so a minimised window cannot give a zero or negative size.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// Finds or makes the GL target for a render texture. When its size changes, the same GL names get
// new storage, so a framebuffer or texture name held elsewhere stays valid. The returned pointer
// survives later insertions into the map but not the erase in Sweep. Null comes back only for a
// null texture.
GlRenderer::Target* GlRenderer::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    Target& t = targets_[texture->GetInstanceID()];
    if (t.fbo != 0 && t.width == texture->width() && t.height == texture->height()) return &t;
    if (t.fbo == 0) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = texture->width();
    t.height = texture->height();
    // A weak reference: the entry does not keep the render texture alive, and its expiry is what
    // tells Sweep to free the GL objects.
    t.owner = texture;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and this texture has only level 0; without a
    // plain filter it would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Creating or resizing ends with the default framebuffer bound, so a caller that wants to draw
    // into the target binds t.fbo after this call, as Render does.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

// Returns 0 for a null texture or a kind it does not know; ApplyMaterial takes 0 as its cue to
// bind the white texture instead.
GLuint GlRenderer::TextureName(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture)) {
        const Target* t = TargetFor(rt);
        return t ? t->color : 0;
    }
    if (auto t2d = std::dynamic_pointer_cast<const Texture2D>(texture)) return textures_.Get(t2d);
    return 0;
}

void GlRenderer::Render(Camera& camera) {
    if (camera.targetTexture) {
        Target* t = TargetFor(camera.targetTexture);
        const Rect r = camera.pixelRect();
        // The target cannot be null here, since targetTexture was checked just above.
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        DrawCamera(camera, int(r.x), int(r.y), int(r.width), int(r.height));
        // Users of the picture outside the GPU (headless-style readers, saves) see it too.
        Texture2D& buffer = camera.targetTexture->colorBuffer();
        // Reads back the whole target, not just the camera's rectangle. glReadPixels waits for the
        // GPU to finish, so each camera with a target texture costs a stall as well as a copy.
        std::vector<Color32> pixels(size_t(t->width) * size_t(t->height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (buffer.width() != t->width || buffer.height() != t->height) (void)buffer.Reinitialize(t->width, t->height);
        (void)buffer.SetPixels32(pixels);
        buffer.Apply(false);
        camera.targetTexture->MarkUpdated();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Rect r = camera.pixelRect();
    DrawCamera(camera, int(r.x), int(r.y), int(r.width), int(r.height));
}

void GlRenderer::RenderInto(Camera& camera, GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    DrawCamera(camera, 0, 0, width, height);
}

void GlRenderer::RenderAllCameras() {
    // The counts are reset once per call and then add up over all cameras, so an object culled by
    // two cameras counts twice.
    stats_ = Stats{};
    std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* c : cameras)
        if (c->targetTexture) Render(*c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth_, screenHeight_);
    // glClear obeys the scissor box; with the test left on, only a part of the screen would be
    // cleared. This clear also covers areas that no camera's rectangle reaches.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cameras) {
        if (c->targetTexture) continue;
        Render(*c);
    }
    // Runs on every 120th call, so a dead target or skin may hold its memory until then.
    if (++framesSinceSweep_ >= 120) Sweep();
}

void GlRenderer::Sweep() {
    framesSinceSweep_ = 0;
    meshes_.Sweep();
    for (auto it = targets_.begin(); it != targets_.end();) {
        // erase returns the next iterator, so the loop steps forward only when it keeps an entry.
        // The GL names go first, as erasing the entry alone would not free them.
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(baked_, [](const auto& kv) { return !kv.second.renderer; });
}

// Sets both per-object matrices; the lit program must be in use. The normal matrix takes the upper
// 3x3 of a column-major 4x4, which is why indices 3 and 7 are skipped.
void GlRenderer::SetModel(const Matrix4x4& model) {
    glUniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, model.m);
    const Matrix4x4 n = NormalMatrixOf(model);
    const float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, n3);
}

// Sends a material's colours, flags and textures to the program in use. Callers that need other
// values, such as DrawLines with uLit, must set them after this call.
void GlRenderer::ApplyMaterial(const Material& m) {
    const Color c = m.color();
    glUniform4f(lit_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    const bool paintable = m.HasProperty("_SecondaryColor");
    glUniform1i(lit_.Uniform("uPaintable"), paintable ? 1 : 0);
    if (paintable) {
        const Color s = m.GetColor("_SecondaryColor");
        glUniform4f(lit_.Uniform("uSecondaryColor"), s.r, s.g, s.b, s.a);
    }
    const Color e = m.GetColor("_EmissionColor");
    glUniform4f(lit_.Uniform("uEmission"), e.r, e.g, e.b, e.a);
    glUniform1i(lit_.Uniform("uLit"), IsUnlitShader(m.shader()) ? 0 : 1);
    // Only an opaque material in the alpha-test queue or above gets a real cutoff, 0.5 if it has
    // none of its own. The others send -1, which no alpha from 0 to 1 falls below.
    glUniform1f(lit_.Uniform("uCutoff"), m.renderQueue() >= Material::kAlphaTestQueue && !m.isTransparent()
                                             ? (m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.5f)
                                             : -1.0f);
    const Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    glUniform4f(lit_.Uniform("uMainTexST"), scale.x, scale.y, offset.x, offset.y);

    glActiveTexture(GL_TEXTURE0);
    // The name is looked up before the bind because TextureName may create a render target, which
    // binds its own texture to the active unit.
    const GLuint main = TextureName(m.mainTexture());
    glBindTexture(GL_TEXTURE_2D, main != 0 ? main : textures_.White());
    glActiveTexture(GL_TEXTURE1);
    const GLuint colormap = TextureName(m.GetTexture("_Colormap"));
    glBindTexture(GL_TEXTURE_2D, colormap != 0 ? colormap : textures_.White());
    glUniform1i(lit_.Uniform("uHasColormap"), colormap != 0 ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    const GLuint emissionMap = TextureName(m.GetTexture("_EmissionMap"));
    glBindTexture(GL_TEXTURE_2D, emissionMap != 0 ? emissionMap : textures_.White());
    glUniform1i(lit_.Uniform("uHasEmissionMap"), emissionMap != 0 ? 1 : 0);
    // Leaves unit 0 active, so a later texture bind that picks no unit does not replace the
    // emission map.
    glActiveTexture(GL_TEXTURE0);
}

// Draws one camera into the framebuffer already bound by the caller. An empty viewport draws and
// clears nothing. It sets the GL state it relies on itself, so cameras can follow each other in
// any order.
void GlRenderer::DrawCamera(Camera& camera, int vx, int vy, int vw, int vh) {
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear but the scissor does, so a camera covering part of the
    // screen leaves the rest alone.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // Clears also obey the write masks; with depth writes off, the old depth would survive and
    // hide new geometry.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Matrices apply right to left: world to camera first, then projection.
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform()->position();
    lit_.Use();
    glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(lit_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform4f(lit_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b, 1.0f);

    // The brightest live directional light.
    const Light* sun = nullptr;
    // A strict comparison, so of two equally bright lights the first in the registry wins.
    for (const Light* l : RenderRegistry::lights())
        if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    if (sun != nullptr) {
        const Vector3 d = sun->transform()->forward();
        glUniform3f(lit_.Uniform("uLightDirection"), d.x, d.y, d.z);
        glUniform4f(lit_.Uniform("uLightColor"), sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                    sun->color.b * sun->intensity, 1.0f);
    } else {
        // With no directional light the colour is black; the values must still be sent, or those
        // of an earlier camera would remain.
        glUniform3f(lit_.Uniform("uLightDirection"), 0.0f, -1.0f, 0.0f);
        glUniform4f(lit_.Uniform("uLightColor"), 0.0f, 0.0f, 0.0f, 1.0f);
    }
    SetLocalLights(eye);

    // One sub-mesh to draw. It holds plain pointers to meshes and materials, so the lists must not
    // outlive this call. The distance is squared, which sorts the same way and saves a root.
    struct Item {
        const GpuMesh* gpu;
        int subMesh;
        const Material* material;
        Matrix4x4 model;
        float distance;
    };
    std::vector<Item> opaque, transparent;
    const auto planes = FrustumPlanes(viewProjection);
    for (Renderer* r : RenderRegistry::renderers()) {
        GameObject* go = r->gameObject();
        if (!LayerVisible(camera.cullingMask, *go)) continue;
        const GpuMesh* gpu = nullptr;
        const Bounds bounds = r->bounds();
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            const MeshFilter* filter = mr->GetComponent<MeshFilter>();
            if (filter == nullptr || !filter->sharedMesh()) continue;
            if (Outside(planes, bounds)) {
                ++stats_.culled;
                continue;
            }
            gpu = meshes_.Get(filter->sharedMesh());
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            if (!sr->sharedMesh()) continue;
            // Each skinned renderer keeps one mesh that is baked over again for every camera that
            // sees its layer. Unlike plain meshes, skinned ones are not tested against the view
            // planes.
            Baked& baked = baked_[sr->GetInstanceID()];
            baked.renderer = sr;
            if (!baked.mesh) baked.mesh = std::make_shared<Mesh>();
            sr->BakeMesh(*baked.mesh);
            gpu = meshes_.Get(baked.mesh);
        }
        if (gpu == nullptr) continue;
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        const float distance = (bounds.center - eye).sqrMagnitude();
        const auto& materials = r->sharedMaterials();
        for (int s = 0; s < int(gpu->subMeshes.size()); ++s) {
            // A sub-mesh without a material in its slot, or without indices, is skipped. Surplus
            // materials are ignored.
            if (s >= int(materials.size()) || !materials[size_t(s)] || gpu->subMeshes[size_t(s)].count == 0) continue;
            const Material* m = materials[size_t(s)].get();
            (m->isTransparent() ? transparent : opaque).push_back(Item{gpu, s, m, model, distance});
        }
    }
    // Opaque: few material and mesh switches; transparent: far to near so blending composes.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
        if (a.material != b.material) return a.material < b.material;
        return a.gpu < b.gpu;
    });
    // All sub-meshes of a renderer share one distance, so the stable sort keeps them in slot order
    // and stops them swapping between frames. Within a queue, an item 4 units away (16) is drawn
    // before one at 3 (9).
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue() != b.material->renderQueue()) return a.material->renderQueue() < b.material->renderQueue();
        return a.distance > b.distance;
    });

    // Switches material or vertex array only when it differs from the previous item. The trackers
    // start empty on each call, which matters because DrawLines changes uniforms and the vertex
    // array between the two calls.
    auto drawItems = [&](const std::vector<Item>& items) {
        const Material* currentMaterial = nullptr;
        uint64_t currentVersion = 0;
        const GpuMesh* currentMesh = nullptr;
        for (const Item& it : items) {
            if (it.material != currentMaterial || it.material->version() != currentVersion) {
                ApplyMaterial(*it.material);
                currentMaterial = it.material;
                currentVersion = it.material->version();
            }
            if (it.gpu != currentMesh) {
                glBindVertexArray(it.gpu->vao);
                currentMesh = it.gpu;
            }
            SetModel(it.model);
            const GpuMesh::SubMesh& sm = it.gpu->subMeshes[size_t(it.subMesh)];
            // The last argument is a byte offset into the index buffer: first = 6 gives 24.
            glDrawElements(GL_TRIANGLES, sm.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(sm.first) * sizeof(GLuint)));
            ++stats_.drawCalls;
            stats_.triangles += sm.count / 3;
        }
    };
    drawItems(opaque);
    // Lines go before the blended pass because they write depth, and because DrawLines switches
    // blending off after a transparent line.
    DrawLines(camera, viewProjection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against opaque depth but do not write their own, so one
    // does not cut holes in another behind it.
    glDepthMask(GL_FALSE);
    drawItems(transparent);
    DrawParticles(camera, viewProjection);
    DrawTextMeshes(camera, viewProjection);
    // Depth writes must be back on before the next glClear, such as the screen clear in
    // RenderAllCameras.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Uploads and draws vertices in the PushVertex layout. The caller sets material and model first.
// It leaves its own vertex array bound and adds to the draw calls but not to the triangle count.
void GlRenderer::DrawDynamic(const std::vector<float>& vertices, GLenum mode) {
    if (vertices.empty()) return;
    glBindVertexArray(dynamic_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamic_.vbo);
    const size_t bytes = vertices.size() * sizeof(float);
    // Storage at least doubles when it is too small and never shrinks: at 4800 bytes, a request
    // for 5000 allocates 9600. The buffer keeps its name, so the attribute pointers set in Init
    // stay valid.
    if (bytes > dynamic_.capacity) {
        dynamic_.capacity = std::max(bytes, dynamic_.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynamic_.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    glDrawArrays(mode, 0, GLsizei(vertices.size() / kFloatsPerVertex));
    ++stats_.drawCalls;
}

void GlRenderer::DrawLines(const Camera& camera, const Matrix4x4&) {
    const Vector3 eye = camera.transform()->position();
    // Points are turned into world space on the CPU, so the model matrix must be identity or they
    // would be moved twice.
    SetModel(Matrix4x4::identity);
    glDisable(GL_CULL_FACE);
    for (LineRenderer* line : RenderRegistry::lineRenderers()) {
        // At least two points are needed; this also keeps the n - 1 below from being zero.
        if (!LayerVisible(camera.cullingMask, *line->gameObject()) || line->positionCount() < 2) continue;
        const std::shared_ptr<Material> material = line->sharedMaterial();
        if (!material) continue;
        std::vector<Vector3> points = line->positions();
        if (!line->useWorldSpace)
            for (Vector3& p : points) p = line->transform()->TransformPoint(p);
        // Closing the loop repeats the first point: three points become four, with t at 0, 1/3,
        // 2/3 and 1.
        if (line->loop) points.push_back(points.front());
        const int n = int(points.size());
        std::vector<float> vertices;
        vertices.reserve(size_t(n) * 2 * kFloatsPerVertex);
        for (int i = 0; i < n; ++i) {
            const float t = float(i) / float(n - 1);
            // The strip faces the eye: its sides are across both the line and the view direction.
            const Vector3 along = (i + 1 < n ? points[size_t(i) + 1] : points[size_t(i)]) - (i > 0 ? points[size_t(i) - 1] : points[size_t(i)]);
            Vector3 side = Vector3::Cross(along, eye - points[size_t(i)]).normalized();
            // Half the width goes to each side. From 0.2 to 0.4 with a multiplier of 1, the middle
            // of the line is 0.3 wide, so half is 0.15.
            const float half = Mathf::Lerp(line->startWidth, line->endWidth, t) * line->widthMultiplier * 0.5f;
            const Color c = Color::Lerp(line->startColor, line->endColor, t);
            PushVertex(vertices, points[size_t(i)] - side * half, {t, 0.0f}, c);
            PushVertex(vertices, points[size_t(i)] + side * half, {t, 1.0f}, c);
        }
        ApplyMaterial(*material);
        // Must follow ApplyMaterial, which sets uLit from the shader name.
        glUniform1i(lit_.Uniform("uLit"), 0);
        const bool blend = material->isTransparent();
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawDynamic(vertices, GL_TRIANGLE_STRIP);
        if (blend) glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
}

// Gathers the particles of all visible systems into one list of camera-facing squares and draws
// them in a single call. They are not sorted by distance, within a system or between systems.
void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4&) {
    const auto& systems = RenderRegistry::particleSystems();
    if (systems.empty()) return;
    const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    std::vector<float> vertices;
    std::vector<Particle> particles;
    for (ParticleSystem* ps : systems) {
        if (!LayerVisible(camera.cullingMask, *ps->gameObject()) || ps->particleCount() == 0) continue;
        particles.resize(size_t(ps->particleCount()));
        const int count = ps->GetParticles(particles);
        const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        for (int i = 0; i < count; ++i) {
            const Particle& p = particles[size_t(i)];
            // Only the centre goes through the transform, so scaling the object spreads local
            // particles out without enlarging them.
            const Vector3 c = local ? ps->transform()->TransformPoint(p.position) : p.position;
            // A particle of size 2 reaches 1 unit from its centre along the camera's right and up
            // axes.
            const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const Vector3 q[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) PushVertex(vertices, q[k], uv[k], p.color);
        }
    }
    if (vertices.empty()) return;
    SetModel(Matrix4x4::identity);
    // No material is applied here, so each value the last one may have left behind is set to
    // neutral; the colour then comes from the vertices and the white texture.
    glUniform4f(lit_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform1i(lit_.Uniform("uPaintable"), 0);
    glUniform4f(lit_.Uniform("uEmission"), 0, 0, 0, 0);
    glUniform1i(lit_.Uniform("uLit"), 0);
    glUniform1f(lit_.Uniform("uCutoff"), -1.0f);
    glUniform4f(lit_.Uniform("uMainTexST"), 1, 1, 0, 0);
    glUniform1i(lit_.Uniform("uHasColormap"), 0);
    glUniform1i(lit_.Uniform("uHasEmissionMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.White());
    glDisable(GL_CULL_FACE);
    DrawDynamic(vertices, GL_TRIANGLES);
    glEnable(GL_CULL_FACE);
}

// Lays out each text in font pixels, then scales the corners to local units and moves them to
// world space. Draws nothing until SetFont has supplied a font and its texture.
void GlRenderer::DrawTextMeshes(const Camera& camera, const Matrix4x4&) {
    if (font_ == nullptr || fontTexture_ == 0 || RenderRegistry::textMeshes().empty()) return;
    // Set once for all texts, since SetModel and DrawDynamic leave these uniforms alone.
    glUniform1i(lit_.Uniform("uPaintable"), 0);
    glUniform4f(lit_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform4f(lit_.Uniform("uEmission"), 0, 0, 0, 0);
    glUniform1i(lit_.Uniform("uLit"), 0);
    glUniform1f(lit_.Uniform("uCutoff"), -1.0f);
    glUniform4f(lit_.Uniform("uMainTexST"), 1, 1, 0, 0);
    glUniform1i(lit_.Uniform("uHasColormap"), 0);
    glUniform1i(lit_.Uniform("uHasEmissionMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glDisable(GL_CULL_FACE);
    for (TextMesh* tm : RenderRegistry::textMeshes()) {
        if (!LayerVisible(camera.cullingMask, *tm->gameObject()) || tm->text.empty()) continue;
        // One font pixel is a tenth of characterSize in world units at the font's own size.
        const float px = tm->characterSize * 0.1f * (tm->fontSize > 0 ? float(tm->fontSize) / font_->FontSize : 1.0f);
        const float lineHeight = font_->FontSize * tm->lineSpacing;
        std::vector<std::string_view> lines;
        std::string_view rest = tm->text;
        // The pieces are views into the text itself, not copies. A trailing newline yields a final
        // empty line, which counts towards the block's height.
        while (true) {
            const size_t nl = rest.find('\n');
            lines.push_back(rest.substr(0, nl));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
        std::vector<float> widths;
        float maxWidth = 0.0f;
        for (std::string_view l : lines) {
            // The huge width limit keeps lines from wrapping, so only newlines break the text.
            const ImVec2 size = font_->CalcTextSizeA(font_->FontSize, 1e9f, 0.0f, l.data(), l.data() + l.size());
            widths.push_back(size.x);
            maxWidth = std::max(maxWidth, size.x);
        }
        const float blockHeight = lineHeight * float(lines.size());
        // Anchor: which point of the text block sits on the transform.
        const float originX = -TextAnchorX(tm->anchor) * maxWidth;
        // This is the top of the block: an anchor value of 1 puts it at 0 and the text hangs below
        // the transform, while 0 stands the block on top of it.
        const float originY = (1.0f - TextAnchorY(tm->anchor)) * blockHeight;  // y grows up, lines run down
        std::vector<float> vertices;
        for (size_t li = 0; li < lines.size(); ++li) {
            const float align = tm->alignment == TextAlignment::Left ? 0.0f : (tm->alignment == TextAlignment::Center ? 0.5f : 1.0f);
            // Alignment shares out the space left by the widest line: at 100 wide, a line of 60
            // starts 20 in when centred and 40 in when right-aligned.
            float x = originX + (maxWidth - widths[li]) * align;
            const float top = originY - float(li) * lineHeight;
            const char* s = lines[li].data();
            const char* end = s + lines[li].size();
            while (s < end) {
                unsigned int cp = 0;
                const int n = ImTextCharFromUtf8(&cp, s, end);
                // Without progress in the text the loop would not end, so decoding stops here.
                if (n <= 0) break;
                s += n;
                const ImFontGlyph* g = font_->FindGlyph(ImWchar(cp));
                if (g == nullptr) continue;
                if (g->Visible) {
                    const Vector3 p0(x + g->X0, top - g->Y0, 0.0f), p1(x + g->X1, top - g->Y1, 0.0f);
                    const Vector3 q[4] = {{p0.x * px, p1.y * px, 0}, {p1.x * px, p1.y * px, 0}, {p1.x * px, p0.y * px, 0},
                                          {p0.x * px, p0.y * px, 0}};
                    // ImGui's atlas has v = 0 on its top row (the first row uploaded).
                    const Vector2 uv[4] = {{g->U0, g->V1}, {g->U1, g->V1}, {g->U1, g->V0}, {g->U0, g->V0}};
                    // Two triangles over four corners, six vertices per glyph.
                    for (int k : {0, 1, 2, 0, 2, 3}) {
                        const Vector3 w = tm->transform()->TransformPoint(q[k]);
                        PushVertex(vertices, w, uv[k], tm->color);
                    }
                }
                // Advances for invisible glyphs too, so spaces keep their width.
                x += g->AdvanceX;
            }
        }
        SetModel(Matrix4x4::identity);
        DrawDynamic(vertices, GL_TRIANGLES);
    }
    glEnable(GL_CULL_FACE);
}

// Chooses by distance to the eye, not to each object, so one set of lights serves everything the
// camera draws.
void GlRenderer::SetLocalLights(const Vector3& eye) {
    // The nearest point and spot lights to the eye, up to the shader's limit.
    std::vector<const Light*> locals;
    for (const Light* l : RenderRegistry::lights())
        if ((l->type == LightType::Point || l->type == LightType::Spot) && l->range > 0 && l->intensity > 0) locals.push_back(l);
    std::sort(locals.begin(), locals.end(), [&](const Light* a, const Light* b) {
        return (a->transform()->position() - eye).sqrMagnitude() < (b->transform()->position() - eye).sqrMagnitude();
    });
    if (locals.size() > kMaxLocalLights) locals.resize(kMaxLocalLights);
    float position[kMaxLocalLights * 3] = {}, color[kMaxLocalLights * 3] = {}, direction[kMaxLocalLights * 3] = {},
          shape[kMaxLocalLights * 3] = {};
    for (size_t i = 0; i < locals.size(); ++i) {
        const Light& l = *locals[i];
        const Vector3 p = l.transform()->position();
        const Vector3 d = l.transform()->forward();
        const float half = l.spotAngle * 0.5f * Mathf::Deg2Rad;
        // A 60 degree spot has a half angle of 30: the outer cosine is about 0.87, and the inner
        // one, at 24 degrees, about 0.91. Point lights get -2, below any cosine, so no direction
        // falls outside their cone.
        const float outer = l.type == LightType::Spot ? std::cos(half) : -2.0f;
        const float inner = l.type == LightType::Spot ? std::cos(half * 0.8f) : -2.0f;  // the soft edge
        const float values[4][3] = {{p.x, p.y, p.z},
                                    {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity},
                                    {d.x, d.y, d.z},
                                    {l.range, outer, inner}};
        // Each array packs three floats per light, so light 2 fills places 6 to 8.
        for (int k = 0; k < 3; ++k) {
            position[i * 3 + k] = values[0][k];
            color[i * 3 + k] = values[1][k];
            direction[i * 3 + k] = values[2][k];
            shape[i * 3 + k] = values[3][k];
        }
    }
    const auto count = static_cast<GLsizei>(locals.size());
    // The count is sent even when it is 0, or the lights of the previous camera would still be
    // used; the arrays can then stay as they are.
    glUniform1i(lit_.Uniform("uLocalCount"), count);
    if (count == 0) return;
    glUniform3fv(lit_.Uniform("uLocalPosition"), count, position);
    glUniform3fv(lit_.Uniform("uLocalColor"), count, color);
    glUniform3fv(lit_.Uniform("uLocalDirection"), count, direction);
    glUniform3fv(lit_.Uniform("uLocalShape"), count, shape);
}
