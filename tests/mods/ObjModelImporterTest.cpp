/*
 * Feeds small OBJ texts to ObjModelImporter and checks the GameObject tree that comes back, or the
 * null and error text that stand for a refusal. The fixture writes each text to one model file in
 * the test folder and calls either Import or ReadModel. The two modes differ in how they treat z,
 * mirroring and faces without a material, so several tests run the same input through both. From
 * the returned object the checks go to a child per group, its MeshFilter for geometry and its
 * MeshRenderer for materials. Later tests cover the limits on file size, indices, group and
 * material counts and number ranges.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ModTestFiles.h"
#include "mods/ObjModelImporter.h"

namespace {

class ObjModelImporterTest : public ModTestFolder {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the engine is reset while the
        // test folder is still set up.
        ModTestFolder::SetUp();
        Engine::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        ModTestFolder::TearDown();
    }
    // Overwrites the same model.obj at each call, so a test can import many texts in turn. error_
    // is replaced even when the import succeeds, so it speaks for the latest call and not for an
    // earlier failure.
    GameObject* Import(const std::string& obj, bool reader = false) {
        Write(root() / "m" / "model.obj", obj);
        std::string error;
        GameObject* go = reader ? ObjModelImporter::ReadModel(root() / "m" / "model.obj", base_, &error)
                                : ObjModelImporter::Import(root() / "m" / "model.obj", &error);
        error_ = error;
        return go;
    }
    // The raw pointer is borrowed from the MeshFilter's shared mesh, so it is good only while
    // something still holds that mesh. The child must exist and carry a MeshFilter.
    static Mesh* MeshOf(GameObject* parent, int child = 0) {
        return parent->transform()->GetChild(child)->GetComponent<MeshFilter>()->sharedMesh().get();
    }
    std::shared_ptr<Material> base_ = std::make_shared<Material>("Base");
    std::string error_;
};

// Five vertices: 1 to 4 are the corners of a unit square, 5 lies outside it. A vertex line
// appended to this text becomes number 6. OBJ counts from 1 while the meshes count from 0, which
// is why expected triangle indices start at 0.
constexpr const char* kTri = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 2 0\n";

TEST_F(ObjModelImporterTest, ImporterEdgeCases) {
    struct Case {
        const char* name;
        std::string obj;
        // Receives whatever Import returned, null included, since some cases expect a refusal.
        std::function<void(GameObject*)> check;
    };
    // In the quad case the face 1 2 4 3 gives mesh vertices 0 to 3 in that order, cut into the
    // triangles 0 1 2 and 2 3 0; the five-cornered face adds nothing to the list.
    const Case cases[] = {
        {"no usemtl: a child without triangles", std::string(kTri) + "f 1 2 3\n",
         [](GameObject* g) {
             // An ASSERT inside a lambda returns from that lambda alone, so the loop below still
             // runs the remaining cases.
             ASSERT_EQ(g->transform()->childCount(), 1);
             EXPECT_EQ(g->transform()->GetChild(0)->gameObject()->name(), "default");
             EXPECT_EQ(MeshOf(g)->subMeshCount(), 0);
         }},
        {"faces before the first usemtl dropped", std::string(kTri) + "f 1 2 3\nusemtl red\nf 2 4 3\n",
         [](GameObject* g) {
             ASSERT_EQ(MeshOf(g)->subMeshCount(), 1);
             // Mesh vertices are numbered by first use among the kept faces: file vertices 2, 4, 3
             // become 0, 1, 2, and nothing is stored for vertex 1, which only the dropped face
             // used.
             EXPECT_EQ(MeshOf(g)->GetTriangles(0), (std::vector<int>{0, 1, 2}));
             EXPECT_EQ(MeshOf(g)->vertexCount(), 3);
         }},
        {"quad split, pentagon dropped", std::string(kTri) + "usemtl m\nf 1 2 4 3\nf 1 2 3 4 5\n",
         [](GameObject* g) { EXPECT_EQ(MeshOf(g)->GetTriangles(0), (std::vector<int>{0, 1, 2, 2, 3, 0})); }},
        {"z only on four-token lines", "v 1 2 3 4\nv 1 2 3\nv 0 0 0\nusemtl m\nf 1 2 3\n",
         [](GameObject* g) {
             // The token count includes the v itself: "v 1 2 3 4" has five tokens and loses its z,
             // giving (1, 2, 0), while "v 1 2 3" has four and keeps it.
             EXPECT_EQ(MeshOf(g)->vertices()[0], Vector3(1, 2, 0));
             EXPECT_EQ(MeshOf(g)->vertices()[1], Vector3(1, 2, 3));
         }},
        {"one-pass blank collapsing", "v 1   2 3\nv 0 0 0\nv 1 1 1\nusemtl m\nf 1 2 3\n",
         [](GameObject* g) { EXPECT_EQ(g, nullptr) << "three blanks leave an empty token"; }},
        {"children mirrored", std::string(kTri) + "g a\nusemtl m\nf 1 2 3\ng b\nusemtl m\nf 1 2 3\n",
         [](GameObject* g) {
             ASSERT_EQ(g->transform()->childCount(), 2);
             // In importer mode the mirroring sits in the child's scale and the vertices stay as
             // written; the reader mode test below expects the opposite.
             EXPECT_EQ(g->transform()->GetChild(1)->localScale(), Vector3(-1, 1, 1));
             EXPECT_EQ(MeshOf(g, 1)->vertexCount(), 3) << "same corners, own vertices per child";
             EXPECT_EQ(g->name(), "model");
         }},
        {"same position, other normal: two vertices",
         std::string(kTri) + "vn 0 0 1\nvn 0 1 0\nusemtl m\nf 1//1 2//1 3//1\nf 1//2 2//2 3//2\n",
         [](GameObject* g) {
             // A mesh vertex stands for a position and normal together: three positions with two
             // normals each make six, and index 3 is the first corner of the second face, which
             // carries normal 2.
             EXPECT_EQ(MeshOf(g)->vertexCount(), 6);
             EXPECT_EQ(MeshOf(g)->normals()[3], Vector3(0, 1, 0));
         }},
        {"some faces without normals keep zero ones", std::string(kTri) + "vn 0 0 1\nusemtl m\nf 1//1 2//1 3//1\nf 2 4 3\n",
         [](GameObject* g) { EXPECT_EQ(MeshOf(g)->normals()[3], Vector3(0, 0, 0)); }},
        {"vt with three numbers and v/t/n forms", std::string(kTri) + "vt 0.5 0.25 9\nvn 0 0 1\nusemtl m\nf 1/1/1 2/1 3\n",
         [](GameObject* g) { EXPECT_EQ(MeshOf(g)->uv()[0], Vector2(0.5f, 0.25f)); }},
        {"bare usemtl and g", std::string(kTri) + "g\nusemtl\nf 1 2 3\n",
         [](GameObject* g) {
             // With no name after it, the keyword itself serves as the name of the group or the
             // material.
             EXPECT_EQ(g->transform()->GetChild(0)->gameObject()->name(), "g");
             EXPECT_EQ(g->transform()->GetChild(0)->GetComponent<MeshRenderer>()->sharedMaterials()[0]->name(),
                       "usemtl");
         }},
        {"index out of range", std::string(kTri) + "usemtl m\nf 1 2 9\n", [](GameObject* g) { EXPECT_EQ(g, nullptr); }},
        {"index zero", std::string(kTri) + "usemtl m\nf 0 1 2\n", [](GameObject* g) { EXPECT_EQ(g, nullptr); }},
        {"not a number", "v 1 x 2\n", [](GameObject* g) { EXPECT_EQ(g, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Import(c.obj);
        c.check(g);
    }
}

TEST_F(ObjModelImporterTest, ReaderModeKeepsEveryFace) {
    // No usemtl: the face shows, with the base material; z whenever given; x mirrored in place.
    GameObject* g = Import("v 1 2 3 4\nv 0 0 0\nv 0 1 0\nmtllib lib.mtl\nf 1 2 3\nusemtl red\nf 1 3 2\n", true);
    ASSERT_TRUE(g) << error_;
    EXPECT_EQ(g->transform()->GetChild(0)->localScale(), Vector3(1, 1, 1));
    Mesh* mesh = MeshOf(g);
    // The face before usemtl takes slot 0 with a copy of the base material, the face after it
    // takes slot 1.
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // x turns from 1 to -1 and z stays 3 despite the fourth number, whereas importer mode would
    // give (1, 2, 0).
    EXPECT_EQ(mesh->vertices()[0], Vector3(-1, 2, 3));
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 2, 1})) << "winding turned with the mirror";
    const auto& materials = g->transform()->GetChild(0)->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->shader(), "Base") << "copies of the base material";
    // Compared as pointers: a slot holding base_ itself would let a change to one model's material
    // show on everything else that uses the base.
    EXPECT_NE(materials[0], base_);
    EXPECT_FALSE(Import("v 1 x 2\n", true));
    EXPECT_FALSE(error_.empty());
}

TEST_F(ObjModelImporterTest, MaterialLibraryAndSafeTexturePaths) {
    Texture2D red(1, 1);
    red.Fill(Color32(255, 0, 0, 255));
    WriteBytes(root() / "m" / "model_Textures" / "red.png", red.EncodeToPNG());
    // This image really exists where ../../ leads from model_Textures, so the missing texture
    // below comes from refusing the path and not from an absent file.
    WriteBytes(root() / "secret.png", red.EncodeToPNG());
    Write(root() / "m" / "model_Textures" / "lib.mtl",
          "newmtl shiny\nKd 0.5 0.5 0.5\nd 0.5\nNs 500\nmap_Kd red.png\n"
          "newmtl stolen\nmap_Kd ../../secret.png\nmap_Bump /etc/hostname\n");
    GameObject* g = Import(std::string(kTri) + "mtllib lib.mtl\nusemtl shiny\nf 1 2 3\nusemtl stolen\nf 2 4 3\n");
    ASSERT_TRUE(g) << error_;
    const auto& materials = g->transform()->GetChild(0)->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    // The three Kd numbers become the color and d its alpha; with that alpha below 1, render queue
    // 3000 is expected. Ns 500 is expected as a glossiness of 0.5, a thousandth of the number in
    // the file.
    EXPECT_EQ(materials[0]->color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(materials[0]->renderQueue(), 3000);
    EXPECT_FLOAT_EQ(materials[0]->GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(materials[0]->mainTexture()) << "found in the %FileName%_Textures folder";
    EXPECT_FALSE(materials[1]->mainTexture()) << "a map_ line leaving the folder is missing";
    EXPECT_FALSE(materials[1]->GetTexture("_BumpMap"));
}

}  // namespace

namespace {

// Sizes are checked before anything is allocated for them: an oversized file is refused by its
// length alone (a sparse file, never read), and an index far beyond the file's vertices, or beyond
// an int, is refused without growing anything to reach it. Both modes share the checks.
TEST_F(ObjModelImporterTest, SizesAreCheckedBeforeAllocating) {
    const auto big = root() / "m" / "big.obj";
    Write(big, "v 0 0 0\n");
    // One byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(big, ObjModelImporter::kMaxFileBytes + 1);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "reader" : "importer");
        std::string error;
        GameObject* g = reader ? ObjModelImporter::ReadModel(big, base_, &error) : ObjModelImporter::Import(big, &error);
        EXPECT_FALSE(g);
        // The message is checked too, because a file padded with zeros could also fail for its
        // content.
        EXPECT_NE(error.find("file too large"), std::string::npos) << error;
    }

    struct Case {
        const char* name;
        std::string obj;
    };
    // The text has five vertices, so each of these indices is out of reach. 4294967299 is 2^32 +
    // 3: cut down to 32 bits it would turn into the valid index 3, so the number has to be
    // rejected before any narrowing. -2147483648 has no positive counterpart in an int.
    const Case cases[] = {
        {"index near int's top", std::string(kTri) + "usemtl m\nf 1 2 2147483647\n"},
        {"index beyond int", std::string(kTri) + "usemtl m\nf 1 2 4294967299\n"},
        {"index of forty digits", std::string(kTri) + "usemtl m\nf 1 2 9999999999999999999999999999999999999999\n"},
        {"negative index", std::string(kTri) + "usemtl m\nf 1 2 -2147483648\n"},
        {"huge index in v/t/n", std::string(kTri) + "usemtl m\nf 1/1/1 2/1/1 2147483647/1/1\n"},
    };
    for (const bool reader : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader ? "reader: " : "importer: ") + c.name);
            EXPECT_FALSE(Import(c.obj, reader));
            EXPECT_FALSE(error_.empty());
        }
    }
    // Normal and uv indices past their lists are read as absent, never as a size.
    GameObject* g = Import(std::string(kTri) + "f 1/2147483647/2147483647 2//99999 3\n", true);
    // The face has no usemtl before it, which reader mode accepts; its three positions are valid,
    // so the unusable uv and normal numbers do not fail the import.
    ASSERT_TRUE(g) << error_;
    EXPECT_EQ(MeshOf(g)->vertexCount(), 3);
}

}  // namespace

namespace {

// Filing faces once scanned every face for every group and material: this file of a few hundred
// kilobytes took minutes. Groups and materials are capped; each face lands under its own pair.
TEST_F(ObjModelImporterTest, ManyGroupsAndMaterialsReadInOnePass) {
    // Face i goes to group i % groups and material i % materials, so with 3 groups the names run
    // g0, g1, g2, g0 and so on. Names therefore return after others have been used.
    const auto model = [](size_t groups, size_t materials, size_t faces) {
        std::string obj = kTri;
        for (size_t i = 0; i < faces; ++i)
            obj += "g g" + std::to_string(i % groups) + "\nusemtl m" + std::to_string(i % materials) + "\nf 1 2 3\n";
        return obj;
    };
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "reader" : "importer");
        GameObject* g = Import(model(ObjModelImporter::kMaxGroups, ObjModelImporter::kMaxMaterials, 20000), reader);
        ASSERT_TRUE(g) << error_;
        // There are 20000 g lines but one child per distinct name: a repeated name has to lead
        // back to the child it made earlier.
        ASSERT_EQ(size_t(g->transform()->childCount()), ObjModelImporter::kMaxGroups);
        // Group 1 holds faces 1, 1025, 2049 ...: materials 1, 1, 1 ... (1024 is a multiple of 256).
        Mesh* mesh = MeshOf(g, 1);
        EXPECT_EQ(g->transform()->GetChild(1)->gameObject()->name(), "g1");
        ASSERT_EQ(mesh->subMeshCount(), 1);
        // Faces 1 + 1024k below 20000 run from k = 0 to 19, so group 1 has 20 triangles of three
        // indices each.
        EXPECT_EQ(mesh->GetTriangles(0).size(), 3u * 20);
        const auto materials = g->transform()->GetChild(1)->GetComponent<MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(materials.size(), 1u);
        EXPECT_EQ(materials[0]->name(), "m1");

        // As many faces as groups, so each name occurs once and the count ends exactly one over
        // the cap; the material check below does the same with a single group.
        EXPECT_FALSE(Import(model(ObjModelImporter::kMaxGroups + 1, 1, ObjModelImporter::kMaxGroups + 1), reader));
        EXPECT_NE(error_.find("too many groups"), std::string::npos) << error_;
        EXPECT_FALSE(Import(model(1, ObjModelImporter::kMaxMaterials + 1, ObjModelImporter::kMaxMaterials + 1), reader));
        EXPECT_NE(error_.find("too many materials"), std::string::npos) << error_;
    }
}

TEST_F(ObjModelImporterTest, NonFiniteOrAbsurdNumbersAreRefused) {
    // The vertex accepted at the end of the test uses 999999 and a refused one here -2e6, so the
    // limit on a coordinate lies between them in size.
    const char* lines[] = {"v nan 0 0", "v 0 inf 0", "v 0 0 -inf", "v 1e30 0 0", "v 0 -2e6 0", "vn 0 nan 1", "vt 1e7 0"};
    for (const bool reader : {false, true}) {
        for (const char* line : lines) {
            SCOPED_TRACE(std::string(reader ? "reader: " : "importer: ") + line);
            // The face uses vertices 1 to 3, so the extra line is refused although nothing refers
            // to it.
            EXPECT_FALSE(Import(std::string(kTri) + line + "\nusemtl m\nf 1 2 3\n", reader));
            EXPECT_NE(error_.find("out of range"), std::string::npos) << error_;
        }
    }
    // Number 6 is the vertex just added, so the face really uses the large values.
    EXPECT_TRUE(Import(std::string(kTri) + "v 999999 -999999 0.5\nusemtl m\nf 1 2 6\n")) << error_;
}

}  // namespace
