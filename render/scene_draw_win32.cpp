// [SECTION] Lights     the scene's lights in eye coordinates
// [SECTION] Meshes     outlines, materials, textures and faces of one pass
// [SECTION] Scene      the pass
#include "render/scene_draw_win32.h"

#include <windows.h>
#include <GL/gl.h>

#include <algorithm>
#include <optional>

#include "anim/animation_clock.h"
#include "render/frame_draw_peers.h"
#include "render/frame_view.h"
#include "render/gl_context_win32.h"
#include "render/gl_matrix_win32.h"
#include "render/light_setup.h"
#include "render/mesh_material.h"
#include "render/mesh_passes.h"
#include "render/overlays_win32.h"
#include "render/pick_colour.h"
#include "render/render_state.h"
#include "render/texture_upload_win32.h"
#include "viewer/input_event.h"

namespace {

constexpr GLfloat kOutlineGrey = 0.2f;
constexpr GLfloat kUnlitGrey = 0.5f;
constexpr GLfloat kPointSize = 3.0f;

// [SECTION] Lights

void SetupLights(RenderState& render, std::int32_t frame) {
  const auto& lights = render.model.lights;
  // This only sets hasLights, never clears it; DrawMesh turns lighting on from it.
  if (!lights.empty()) render.options.hasLights = true;
  GLint available = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &available);
  // No more lights than GL reports are set; a negative report counts as zero and the extra scene
  // lights go unused.
  const std::size_t count = std::min(lights.size(), static_cast<std::size_t>(std::max(available, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    const LightSetup setup = LightSetupAt(*lights[i], frame);
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
    // GL transforms a light's position by the modelview current at glLightfv; with identity loaded
    // it stays in eye coordinates, fixed to the camera. DrawScene's push and pop undo the
    // identity.
    glLoadIdentity();
    glLightfv(light, GL_POSITION, setup.position.data());
    if (setup.setsColours) {
      glLightfv(light, GL_AMBIENT, setup.ambient.data());
      glLightfv(light, GL_DIFFUSE, setup.diffuse.data());
      glLightfv(light, GL_SPECULAR, setup.specular.data());
    }
    glEnable(light);
  }
  glEnable(GL_NORMALIZE);
}

// [SECTION] Meshes

void DrawTriangles(const MeshGeometry& geometry) {
  if (geometry.drawnTriangles.empty()) return;
  // Indices are read from client memory against the arrays bound at this moment; DrawOutline
  // repoints the vertex array to reuse them.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.drawnTriangles.size()),
                 GL_UNSIGNED_INT, geometry.drawnTriangles.data());
}

void DrawWireframe(const MeshGeometry& geometry) {
  // White, and called before DrawMesh's pass check, so meshes left out of this pass still show
  // their edges.
  glColor3f(1.0f, 1.0f, 1.0f);
  for (const FacePolygon& face : geometry.faces) {
    // Each polygon is its own closed loop starting at firstCorner; an empty one would pass a zero
    // count.
    if (face.cornerCount > 0) {
      glDrawElements(GL_LINE_LOOP, static_cast<GLsizei>(face.cornerCount), GL_UNSIGNED_INT,
                     geometry.corners.data() + face.firstCorner);
    }
  }
}

// The outline: every face again, pushed out along its normals, in dark grey behind the mesh. It
// writes no depth, so the mesh drawn next covers it wherever both are seen.
void DrawOutline(const MeshGeometry& geometry) {
  glDepthMask(GL_FALSE);
  glColor3f(kOutlineGrey, kOutlineGrey, kOutlineGrey);
  glVertexPointer(3, GL_FLOAT, 0, geometry.outline.data());
  DrawTriangles(geometry);
  glVertexPointer(3, GL_FLOAT, 0, geometry.positions.data());
  glDepthMask(GL_TRUE);
}

void BindTexture(const MESH& mesh, const std::vector<unsigned>& textureNames) {
  // A negative or out-of-range index leaves the mesh untextured, as the end of the previous mesh
  // disabled texturing.
  if (mesh.textureIndex < 0 || static_cast<std::size_t>(mesh.textureIndex) >= textureNames.size()) {
    return;
  }
  const unsigned name = textureNames[static_cast<std::size_t>(mesh.textureIndex)];
  if (name == kMissingTexture) return;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  // A texFilter of 0 or below samples nearest, anything positive linear; the minifying filter has
  // no mipmap variant, so the base image alone is enough.
  const GLint filter = mesh.texFilter <= 0 ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void SetMaterial(const MESH& mesh, MeshGeometry& geometry, bool lit, std::int32_t frame) {
  const MeshMaterial material = MaterialAt(mesh, frame);
  // The diffuse colour is also made current, which is what shows while lighting is off.
  glColor4fv(material.diffuse.data());
  glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular.data());
  glMaterialf(GL_FRONT, GL_SHININESS, material.shininess);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse.data());
  glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient.data());
  glMaterialfv(GL_FRONT, GL_EMISSION, material.emission.data());
  // Lit, the material alone decides the colour; the vertex colours only count unlit.
  if (lit || geometry.colours.empty()) return;
  // Vertex colours are rebuilt in place for this frame's material; DrawMesh disables the colour
  // array again after drawing.
  UpdateVertexColours(mesh, material.diffuse, material.gain, geometry);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_FLOAT, 0, geometry.colours.data());
}

void DrawMesh(RenderState& render, const RenderSurface& surface, std::size_t index, bool pick,
              std::int32_t frame) {
  const MESH& mesh = *render.model.meshes[index];
  MeshGeometry& geometry = render.meshGeometry[index];
  const SceneOptions& options = render.options;
  // The arrays point at this mesh before anything draws, the wireframe included, which indexes
  // into them.
  glVertexPointer(3, GL_FLOAT, 0, geometry.positions.data());
  glNormalPointer(GL_FLOAT, 0, geometry.normals.data());
  glTexCoordPointer(2, GL_FLOAT, 0, geometry.texCoords.data());

  if (options.drawWireframe) DrawWireframe(geometry);
  // Meshes of the other pass, ones hidden by their visibility curve, and all of them when mesh
  // drawing is off stop here.
  if (!DrawnInPass(mesh, pick, frame) || !options.drawMeshes) return;
  // A mesh beyond what the pick colours can name cannot be hit, so the pick pass leaves it out.
  const std::optional<PickColour> colour = PickColourOf(static_cast<std::int32_t>(index));
  if (pick && !colour) return;
  if (mesh.doubleSided != 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  // The outline goes first and only in the normal pass, so no grey shell joins the pick colours.
  if (!pick && mesh.edgeLevel > 0.0) DrawOutline(geometry);
  const bool lit = !pick && options.hasLights;
  if (lit) glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glColor3f(kUnlitGrey, kUnlitGrey, kUnlitGrey);
  if (!pick && options.useTextures) BindTexture(mesh, surface.textureNames);
  if (pick) {
    // Vertex colours stay out of the pick pass: they would change the colour that names the mesh.
    glColor4ub(colour->red, colour->green, colour->blue, 255);
  } else {
    SetMaterial(mesh, geometry, lit, frame);
  }
  // Draws with the vertex, normal and texture coordinate arrays, plus colours only where
  // SetMaterial enabled them.
  DrawTriangles(geometry);
  // Clears the colour array, texturing and lighting so the next mesh starts plain.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
}

void DrawMeshes(RenderState& render, const RenderSurface& surface, bool pick,
                std::int32_t frame) {
  if (!pick) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // The geometry is laid out once the scene is read, one entry per mesh.
  const std::size_t count = std::min(render.model.meshes.size(), render.meshGeometry.size());
  for (std::size_t index = 0; index < count; ++index) DrawMesh(render, surface, index, pick, frame);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

// [SECTION] Scene

std::int32_t DrawScene(RenderState& render, const RenderSurface& surface, const Matrix4& view,
                       bool pick, bool evaluate, const InputEvent& input, FrameDrawPeers& peers) {
  // One frame from the sequencer's clock serves lights, materials and visibility alike.
  const std::int32_t frame = FrameOf(render.sequencer.clock.frameTime);
  glMatrixMode(GL_MODELVIEW);
  if (!pick) {
    glPushMatrix();
    SetupLights(render, frame);
    glPopMatrix();
  }
  Matrix4 modelView;
  // Without evaluate the view is left out, only the character's turn is loaded, and joints are not
  // drawn.
  if (evaluate) {
    modelView = view;
  } else {
    SetIdentity(modelView);
  }
  // The turn built from the centre, pitch and yaw is combined into it by PostMultiply.
  PostMultiply(modelView,
               CharacterTurn(render.model.centre, render.objectPitch, render.objectYaw));
  LoadGlMatrix(modelView);
  glPointSize(kPointSize);
  if (evaluate && render.options.drawJoints) DrawJointDiagnostics(render.model.joints);
  DrawMeshes(render, surface, pick, frame);
  // Only a pick pass with an input message reads a pixel back through the peers; otherwise -1.
  return pick && input.message != 0 ? peers.ReadPick(input) : -1;
}
