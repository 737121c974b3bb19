/*
 * Lists a text mesh for drawing while it is enabled; the destructor also takes it off.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/detail/RegistryLists.h"

TextMesh::~TextMesh() { detail::TextMeshList().Remove(registrySlot_); }
void TextMesh::OnEnable() { detail::TextMeshList().Add(this, registrySlot_); }
void TextMesh::OnDisable() { detail::TextMeshList().Remove(registrySlot_); }
