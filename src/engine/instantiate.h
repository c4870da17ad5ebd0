// Instantiate: a fresh object tree from a template, in the current world. The whole tree is built
// first, every object with every component and its authored fields, and only then woken
// component by component in tree order (Awake, then OnEnable), so an Awake finds its siblings,
// its children and their fields. An instance of an inactive root wakes at its first activation.
//
// Throws TemplateError (naming the template, object, component and field) for an unknown
// component type or a bad field; nothing of the tree is left behind then.
#pragma once

#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/quaternion.h"
#include "engine/vector3.h"

namespace engine {

// The root keeps the template's local placement, under `parent` or as a root of the active scene.
GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
// The root is placed at a world position and rotation.
GameObject& Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
