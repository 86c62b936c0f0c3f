// The shared data tree: bone linking, layer attachment, the bind pose and the
// replacement of image names.
#include <gtest/gtest.h>

#include <string>

#include "AnmSamples.h"
#include "AnmTestSupport.h"
#include "anime_studio/NameHash.h"

using AnimeStudio::AnimationData;
using AnimeStudio::BoneData;
using AnimeStudio::LayerData;
using AnimeStudio::Matrix4;

namespace {

// Elements 0, 1, 4, 5 (the 2x2 part) and 3, 7 (the translation); the rest
// must be those of the identity.
void ExpectMatrix(const Matrix4& m, float m0, float m1, float m4, float m5, float tx, float ty)
{
    const float tolerance = 1e-6f;
    EXPECT_NEAR(m[0], m0, tolerance);
    EXPECT_NEAR(m[1], m1, tolerance);
    EXPECT_NEAR(m[4], m4, tolerance);
    EXPECT_NEAR(m[5], m5, tolerance);
    EXPECT_NEAR(m[3], tx, tolerance);
    EXPECT_NEAR(m[7], ty, tolerance);
    for (int i : {2, 6, 8, 9, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0.0f) << i;
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[15], 1.0f);
}

class AsymmetricRig : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AnmTest::Load(AnmTest::Make(AnmWrite::AsymmetricRig()), m_data)); }

    AnmTest::ImageTable m_images{{"torso.png", "arm.png", "leg.png", "hand_open.png", "hand_fist.png",
                                  "tail_down.png", "glow.png", "arm_b.png", "skin/torso.png"}};
    AnimationData m_data;
};

} // namespace

TEST_F(AsymmetricRig, BindPoseByHand)
{
    // Hip: T(0.5, 0.25) Rz(30deg) stored as M Rz(pi) with the off-diagonals
    // negated: the 2x2 part becomes [[-cos 30, -sin 30], [sin 30, -cos 30]].
    const LayerData& skeleton = *m_data.m_layers[0];
    ASSERT_EQ(skeleton.m_bones.size(), 3u);
    ExpectMatrix(skeleton.m_bones[0]->m_bindMatrix, -0.8660254f, -0.5f, 0.5f, -0.8660254f, 0.5f, 0.25f);
    // Arm: built on the hip's matrix before its half turn: T(0.5, 0.25)
    // Rz(30) T(0.4, 0.1) Rz(-50), a turn of -20 degrees placed at
    // (0.5 + 0.4 cos 30 - 0.1 sin 30, 0.25 + 0.4 sin 30 + 0.1 cos 30).
    ExpectMatrix(skeleton.m_bones[1]->m_bindMatrix, -0.9396926f, 0.3420201f, -0.3420201f, -0.9396926f, 0.7964102f,
                 0.5366025f);
    // Leg: no rotation: the half turn alone, with its single precision residue.
    const Matrix4& leg = skeleton.m_bones[2]->m_bindMatrix;
    ExpectMatrix(leg, -1.0f, 0.0f, 0.0f, -1.0f, -0.3f, -0.2f);
    EXPECT_NEAR(leg[1], -8.742278e-8f, 1e-12f);
    EXPECT_NEAR(leg[4], 8.742278e-8f, 1e-12f);
}

TEST_F(AsymmetricRig, BonesAndLayersAreLinkedAsTheFileSays)
{
    const LayerData& skeleton = *m_data.m_layers[0];
    ASSERT_EQ(skeleton.m_rootBones.size(), 2u);
    EXPECT_EQ(skeleton.m_rootBones[0], skeleton.m_bones[0]);
    EXPECT_EQ(skeleton.m_rootBones[1], skeleton.m_bones[2]);
    ASSERT_EQ(skeleton.m_bones[0]->m_childBones.size(), 1u);
    EXPECT_EQ(skeleton.m_bones[0]->m_childBones[0], skeleton.m_bones[1]);

    ASSERT_EQ(skeleton.m_children.size(), 4u);
    const LayerData& torso = *skeleton.m_children[0];
    const LayerData& arm = *skeleton.m_children[1];
    const LayerData& hand = *skeleton.m_children[3];
    EXPECT_EQ(torso.m_boneBinding, skeleton.m_bones[0].Get());
    EXPECT_EQ(arm.m_boneBinding, skeleton.m_bones[1].Get());
    EXPECT_EQ(hand.m_layerType, LayerData::TYPE_SWITCH);
    // Members of the switch layer follow the switch layer's bone (1), not
    // their own (the first names 2).
    ASSERT_EQ(hand.m_children.size(), 2u);
    for (const auto& member : hand.m_children) {
        EXPECT_TRUE(member->m_switchMember);
        EXPECT_EQ(member->m_boneBinding, skeleton.m_bones[1].Get());
    }
    // The arm, the switch layer and its two members.
    EXPECT_EQ(skeleton.m_bones[1]->m_attachedLayers.size(), 4u);
    // A layer without bones lends its children the skeleton layer's bones.
    const LayerData& tail = *m_data.m_layers[1]->m_children[0];
    EXPECT_EQ(tail.m_boneBinding, skeleton.m_bones[2].Get());
    EXPECT_EQ(tail.m_image.Get(), m_images.Find("tail_down.png"));
    EXPECT_EQ(m_data.m_layers[2]->m_additive, 1u);
    EXPECT_NE(m_data.FindMarker(AnimeStudio::NameHash("walk")), nullptr);
}

TEST(AnimationData, NestedSkeletonsKeepTheIdentityAndOddIndicesAreIgnored)
{
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make(R"(
layer                 # 0
  bone                # 0: top-level bone, no keys
  end
  bone 1              # 1: its own parent
  end
  bone 0              # 2
  end
  bone 9              # 3: no such bone
  end
  bone -4             # 4
  end
  bone 6              # 5 and 6 name each other
  end
  bone 5
  end
  layer               # nested layer with its own bones
    bone
      translate 1 linear 1 1
      rotate 1 linear 1
    end
  end
  layer
    parent 7          # beyond the bone list
  end
  layer
    parent 2
  end
end
layer                 # 1: no bones, skeleton beyond the layers
  skeleton 5
  layer
    parent 0
  end
end
layer                 # 2: no bones, skeleton 0 whose bone list is shorter
  skeleton 0
  layer
    parent 12
  end
  layer
    parent 1
  end
end
)"),
                              data));
    const LayerData& top = *data.m_layers[0];
    ASSERT_EQ(top.m_bones.size(), 7u);
    ExpectMatrix(top.m_bones[0]->m_bindMatrix, -1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    ASSERT_EQ(top.m_rootBones.size(), 1u);
    EXPECT_EQ(top.m_rootBones[0], top.m_bones[0]);
    ASSERT_EQ(top.m_bones[0]->m_childBones.size(), 1u);
    EXPECT_EQ(top.m_bones[0]->m_childBones[0], top.m_bones[2]);
    EXPECT_TRUE(top.m_bones[1]->m_childBones.empty());
    // 5 hangs under 6 (linked first); 6 under 5 would close a loop.
    EXPECT_EQ(top.m_bones[6]->m_childBones.size(), 1u);
    EXPECT_TRUE(top.m_bones[5]->m_childBones.empty());
    // Bones of nested layers are not posed.
    ExpectMatrix(top.m_children[0]->m_bones[0]->m_bindMatrix, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(top.m_children[1]->m_boneBinding, nullptr);
    EXPECT_EQ(top.m_children[2]->m_boneBinding, top.m_bones[2].Get());
    EXPECT_EQ(data.m_layers[1]->m_children[0]->m_boneBinding, nullptr);
    EXPECT_EQ(data.m_layers[2]->m_children[0]->m_boneBinding, nullptr);
    EXPECT_EQ(data.m_layers[2]->m_children[1]->m_boneBinding, top.m_bones[1].Get());
}

TEST_F(AsymmetricRig, ImageSuffixAndPrefixReplacement)
{
    LayerData& skeleton = *m_data.m_layers[0];
    // arm.png -> arm_b.png exists; the others have no "_a" or no image.
    skeleton.m_children[1]->SetImageName("arm_a.png");
    skeleton.m_children[0]->SetImageName("torso_a.png"); // torso_b.png is missing
    m_data.m_layers[2]->SetImageName("_a.png");         // base as long as the suffix
    m_data.m_layers[1]->m_children[0]->SetImageName("a.png");
    m_data.ReplaceImageSuffix("_a", "_b");
    EXPECT_EQ(skeleton.m_children[1]->m_imageName, "arm_b.png");
    EXPECT_EQ(skeleton.m_children[1]->m_image.Get(), m_images.Find("arm_b.png"));
    // Restored: the old name and a fresh look-up of it (missing here too).
    EXPECT_EQ(skeleton.m_children[0]->m_imageName, "torso_a.png");
    EXPECT_TRUE(skeleton.m_children[0]->m_image.IsNull());
    EXPECT_EQ(m_data.m_layers[2]->m_imageName, "_a.png");
    EXPECT_EQ(m_data.m_layers[1]->m_children[0]->m_imageName, "a.png");

    // A name without "." is left alone.
    skeleton.m_children[2]->SetImageName("leg_a");
    m_data.ReplaceImageSuffix("_a", "_b");
    EXPECT_EQ(skeleton.m_children[2]->m_imageName, "leg_a");

    // Prefix: "" matches every named layer; only skin/torso.png exists, so
    // the torso moves and every other layer keeps its name and image.
    skeleton.m_children[0]->SetImageName("torso.png");
    Zelk::Surface* handOpen = skeleton.m_children[3]->m_children[0]->m_image.Get();
    m_data.ReplaceImagePrefix("", "skin/");
    EXPECT_EQ(skeleton.m_children[0]->m_imageName, "skin/torso.png");
    EXPECT_EQ(skeleton.m_children[0]->m_image.Get(), m_images.Find("skin/torso.png"));
    EXPECT_EQ(skeleton.m_children[3]->m_children[0]->m_imageName, "hand_open.png");
    EXPECT_EQ(skeleton.m_children[3]->m_children[0]->m_image.Get(), handOpen);
    EXPECT_TRUE(skeleton.m_imageName.empty());
    // And back, by prefix.
    m_data.ReplaceImagePrefix("skin/", "");
    EXPECT_EQ(skeleton.m_children[0]->m_imageName, "torso.png");
    EXPECT_EQ(skeleton.m_children[0]->m_image.Get(), m_images.Find("torso.png"));
}
