#pragma once

#include <gtest/gtest.h>

#include <vector>

// Rigidbody and ConfigurableJoint hold Bullet objects by unique_ptr with inline constructors, so
// code that creates them needs the Bullet types complete.
#include <btBulletDynamicsCommon.h>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// A fresh scene per test, with helpers that build Roots and items the way templates do.
class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    Root* MakeRoot(bool withBody = true, const char* name = "Root") {
        GameObject* go = GameObject::Create(name);
        if (withBody) go->AddComponent<Rigidbody>();
        return go->AddComponent<Root>();
    }

    // An item under `root` at the cell `at`, with one Block per local cell offset.
    MultiBlock* MakeItem(Root* root, Point at, std::vector<Point> cells = {{0, 0, 0}},
                         ItemType type = ItemType::WoodBlock) {
        GameObject* go = GameObject::Create("Item", root->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = go->AddComponent<MultiBlock>();
        item->ItemType = type;
        for (const Point& c : cells) {
            GameObject* cell = GameObject::Create("Cell", go->transform());
            cell->transform()->SetLocalPosition({c.X * 0.5f, c.Y * 0.5f, c.Z * 0.5f});
            item->Blocks.emplace_back(cell->AddComponent<Block>());
        }
        // Cells were added after the item was enabled: bind them as a template's enable would.
        item->SetEnabled(false);
        item->SetEnabled(true);
        item->SetRoot(root);
        return item;
    }
};
