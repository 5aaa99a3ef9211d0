#pragma once

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace arena {

// Procedural meshes: every model of the game is made in code from these.
// Each shape is centred on the origin, y is up, vertex colours are white and
// triangles face outwards. Counts below their minimum are raised to it.
class MeshBuilder {
public:
    // A box of the given full size with flat faces (24 vertices, 12 triangles).
    static MeshPtr Box(const glm::vec3& size);
    // A box whose edges and corners are rounded with radius (at most half the smallest side).
    static MeshPtr RoundedBox(const glm::vec3& size, float radius, int segments = 3);
    // A latitude-longitude sphere.
    static MeshPtr Sphere(float radius, int segments = 24, int rings = 16);
    // A sphere from a subdivided icosahedron (0 subdivisions: 20 triangles); smooth normals.
    static MeshPtr Icosphere(float radius, int subdivisions = 1);
    // An upright cylinder with caps, from -height/2 to height/2.
    static MeshPtr Cylinder(float radius, float height, int segments = 24);
    // An upright cone, base at -height/2 and tip at height/2, with a base cap.
    static MeshPtr Cone(float radius, float height, int segments = 24);
    // A ring around the y axis: radius to the tube's centre, tube its thickness radius.
    static MeshPtr Torus(float radius, float tube, int segments = 32, int sides = 12);
    // A flat rectangle in the xz plane facing up, split into subdivisions x subdivisions cells.
    static MeshPtr Plane(const glm::vec2& size, int subdivisions = 1);
};

}  // namespace arena
