// Placement through the parent chain, re-parenting and sibling order.
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Checks a child's world and local placement against fixed numbers, with a tolerance of 1e-4 per
// axis because turning a vector leaves rounding errors. The tests start from a Fixture that puts a
// child under a moved, turned and scaled parent, then move, re-parent or reorder objects and read
// the result back.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Members are built in the order they are declared, and that order matters: scope takes the world,
// the objects are created while the scope stands, and child needs parent's transform.
struct Fixture {
    engine::World world;
    engine::WorldScope scope{world};
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Fixture() {
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        parent.transform().SetLocalScale({2, 2, 2});
        child.transform().SetLocalPosition({0, 0, 1});
    }
};

TEST(Transform, WorldValuesFollowTheParentChain) {
    Fixture f;
    engine::Transform& t = f.child.transform();
    ExpectNear(t.position(), {12, 0, 0});  // one unit forward, scaled by 2, turned to the right
    ExpectNear(t.forward(), Vector3::right());
    ExpectNear(t.lossyScale(), {2, 2, 2});
    t.SetPosition({10, 0, -4});
    // The new position is (0, 0, -4) from the parent. The 90 degree turn points the parent's x
    // axis along world -z, so that is 4 along local x, halved by the scale to 2.
    ExpectNear(t.localPosition(), {2, 0, 0});
    ExpectNear(f.parent.transform().InverseTransformPoint(t.position()), t.localPosition());
}

TEST(Transform, SetParentKeepsWorldPlacementAndRefusesCycles) {
    Fixture f;
    engine::Transform& t = f.child.transform();
    t.SetParent(nullptr);
    ExpectNear(t.position(), {12, 0, 0});
    ExpectNear(t.forward(), Vector3::right());
    // With no parent left to inherit from, the scale of 2 has to move into the object's own local
    // scale.
    ExpectNear(t.localScale(), {2, 2, 2});
    EXPECT_EQ(&f.child.scene(), &f.world.scenes().GetActiveScene());
    EXPECT_EQ(f.world.scenes().GetActiveScene().rootCount(), 2u);

    // Passing false keeps the local values instead of the world ones: the root position (12, 0, 0)
    // becomes the local position as it stands.
    t.SetParent(&f.parent.transform(), false);
    ExpectNear(t.localPosition(), {12, 0, 0});
    f.world.log().SetConsoleLevel(engine::LogLevel::None);
    f.parent.transform().SetParent(&t);  // under its own child: refused
    EXPECT_EQ(f.parent.transform().parent(), nullptr);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesTheObject) {
    Fixture f;
    GameObject& other = GameObject::Create("other");
    other.SetActive(false);
    f.child.transform().SetParent(&other.transform());
    EXPECT_FALSE(f.child.activeInHierarchy());
    EXPECT_TRUE(f.child.activeSelf());
}

TEST(Transform, SiblingOrderAndFind) {
    Fixture f;
    GameObject& second = GameObject::Create("second", &f.parent.transform());
    GameObject& third = GameObject::Create("third", &f.parent.transform());
    third.transform().SetAsFirstSibling();
    EXPECT_EQ(&f.parent.transform().GetChild(0), &third.transform());
    // The order is now third, child, second, since the fixture's child was there before either of
    // them.
    EXPECT_EQ(second.transform().GetSiblingIndex(), 2);
    GameObject::Create("leaf", &second.transform());
    EXPECT_EQ(f.parent.transform().Find("second/leaf")->gameObject().name(), "leaf");
    EXPECT_EQ(f.parent.transform().Find("second/none"), nullptr);
}

}  // namespace
