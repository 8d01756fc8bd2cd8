/*
 * Draws the diagnostic overlays in immediate-mode GL. Joint points go through each joint's world
 * matrix on the CPU and are drawn under the loaded modelview: axes, an origin point and, for a
 * parent earlier in the list, a grey link labelled at its midpoint. The other two overlays draw in
 * window-unit orthographic projections, y down.
 */
#include "render/overlays_win32.h"

#include <windows.h>
#include <GL/gl.h>

#include "maths/matrix.h"
#include "render/frame_draw_peers.h"
#include "scene/scene_records.h"

namespace {

// Each axis runs from -2 to +2 along the joint's local axis, a four-unit line through its origin.
constexpr double kAxisLength = 2.0;
// glListBase adds this to every byte of a joint name, so character code c calls display list 1000
// + c.
constexpr GLuint kFontListBase = 1000;  // the font lists' first display list
// The infrared panel and its dots, at a tenth of the remote camera's pixel coordinates.
constexpr double kPanelWidth = 101.6;
constexpr double kPanelHeight = 76.0;
// A dot at camera x 1016 lands at 101.6, the panel's right edge.
constexpr double kDotScale = 0.1;
constexpr double kPanelDepth = 0.015;
constexpr double kDotDepth = 0.02;
constexpr double kPanelFar = 0.4000000059604645;

Vector4 Transformed(const Matrix4& m, double x, double y, double z) {
  Vector4 point{x, y, z, 1.0};
  TransformPoint(point, m);
  return point;
}

void Vertex(const Vector4& point) { glVertex3d(point.x, point.y, point.z); }

// One axis as a GL_LINES segment from +2 to -2 on axis 0, 1 or 2, both ends mapped by world; call
// it between glBegin and glEnd.
void DrawAxis(const Matrix4& world, int axis, GLfloat red, GLfloat green, GLfloat blue) {
  double end[3] = {0, 0, 0};
  end[axis] = kAxisLength;
  glColor3f(red, green, blue);
  Vertex(Transformed(world, end[0], end[1], end[2]));
  Vertex(Transformed(world, -end[0], -end[1], -end[2]));
}

void DrawJointName(const JOINT& joint, const Vector4& origin, const Vector4& parentOrigin) {
  // The colour is set before glRasterPos, which latches it as the raster colour the name is drawn
  // in.
  glColor3f(1.0f, 0.0f, 1.0f);
  glRasterPos3d((origin.x + parentOrigin.x) / 2, (origin.y + parentOrigin.y) / 2,
                (origin.z + parentOrigin.z) / 2);
  glListBase(kFontListBase);
  glCallLists(static_cast<GLsizei>(joint.name.size()), GL_UNSIGNED_BYTE, joint.name.data());
}

}  // namespace

void DrawJointDiagnostics(std::span<const std::unique_ptr<JOINT>> joints) {
  for (std::size_t index = 0; index < joints.size(); ++index) {
    const JOINT& joint = *joints[index];
    const Vector4 origin = Transformed(joint.worldMatrix, 0, 0, 0);
    glBegin(GL_LINES);
    DrawAxis(joint.worldMatrix, 0, 1, 0, 0);
    DrawAxis(joint.worldMatrix, 1, 0, 1, 0);
    DrawAxis(joint.worldMatrix, 2, 0, 0, 1);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    Vertex(origin);
    glEnd();

    // The pose treats a parent that does not come earlier in the list as none; so does this.
    if (joint.parent < 0 || static_cast<std::size_t>(joint.parent) >= index) continue;
    const Vector4 parentOrigin =
        Transformed(joints[static_cast<std::size_t>(joint.parent)]->worldMatrix, 0, 0, 0);
    glColor3f(0.6f, 0.6f, 0.6f);
    glBegin(GL_LINES);
    Vertex(origin);
    Vertex(parentOrigin);
    glEnd();
    DrawJointName(joint, origin, parentOrigin);
  }
}

void DrawDragMarker(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Each unit spans about four pixels (integer division), so the square is about 32 pixels wide.
  glOrtho(0, width / 4, height / 4, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0.8f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2i(5, 87);
  glVertex2i(13, 87);
  glVertex2i(13, 95);
  glVertex2i(5, 95);
  glEnd();
}

void DrawInfraredView(int width, int height, const std::array<InfraredDot, 4>& dots) {
  glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, kPanelFar);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Without depth testing the dots cover the panel by draw order alone, and the panel covers the
  // scene.
  glDisable(GL_DEPTH_TEST);

  glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  glBegin(GL_TRIANGLE_STRIP);
  glVertex3d(0, 0, kPanelDepth);
  glVertex3d(kPanelWidth, 0, kPanelDepth);
  glVertex3d(0, kPanelHeight, kPanelDepth);
  glVertex3d(kPanelWidth, kPanelHeight, kPanelDepth);
  glEnd();

  glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  for (const InfraredDot& dot : dots) {
    if (!dot.found) continue;
    const double x = kDotScale * dot.x;
    const double y = kDotScale * dot.y;
    // The half-width is twice the reported size: a size-3 dot draws a 12-unit square.
    const double half = 2 * dot.size;
    glBegin(GL_QUADS);
    glVertex3d(x - half, y - half, kDotDepth);
    glVertex3d(x + half, y - half, kDotDepth);
    glVertex3d(x + half, y + half, kDotDepth);
    glVertex3d(x - half, y + half, kDotDepth);
    glEnd();
  }

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
