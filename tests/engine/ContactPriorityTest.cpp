// Which side of a contact hears of it first (the collider with the higher contact priority, else
// the one made first; enter, stay and collision callbacks alike), and what an object destroyed in
// one contact still hears of its others.
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace eng;

std::vector<std::string>* g_heard = nullptr;

// Notes what it hears; as an enemy would, it changes its tag on the first touch. With
// `endOnTouch`, it destroys itself there, as a bullet does.
class Ear : public Behaviour {
public:
    explicit Ear(bool endOnTouch = false) : endOnTouch_(endOnTouch) {}
    void onTriggerEnter(GameObject& other) override {
        g_heard->push_back(gameObject().name() + " saw " + other.tag());
        gameObject().setTag("Hit");
        if (endOnTouch_) GameObject::destroy(&gameObject());
    }
    void onCollisionEnter(const Collision2D& c) override {
        g_heard->push_back(gameObject().name() + " hit " + c.other->name());
        normal = c.normal;
    }
    Vec2 normal;

private:
    bool endOnTouch_;
};

class ContactPriority : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_heard = &heard;
        PhysicsWorld::setDefaultGravity({0, 0});
    }
    void TearDown() override {
        g_heard = nullptr;
        PhysicsWorld::setDefaultGravity({0, -9.81f});
        EngineFixture::TearDown();
    }
    Collider2D* make(Scene& s, const char* name, float x, bool trigger, BodyType type,
                     bool endOnTouch = false) {
        GameObject* o = s.createObject(name);
        o->setTag(std::string(name) + "Tag");
        o->transform().setPosition({x, 0, 0});
        Rigidbody2DDef d;
        d.type = type;
        d.gravityScale = 0;
        o->addComponent<Rigidbody2D>(d);
        auto* c = o->addComponent<BoxCollider2D>(Vec2{1, 1});
        c->setTrigger(trigger);
        o->addComponent<Ear>(endOnTouch);
        return c;
    }
    std::vector<std::string> heard;
};

TEST_F(ContactPriority, TheOlderColliderHearsFirstOnATie) {
    Scene& s = openScene("S");
    make(s, "Enemy", 0, true, BodyType::Dynamic);
    make(s, "Shot", 0.3f, true, BodyType::Kinematic);
    frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"Enemy saw ShotTag", "Shot saw Hit"}));
}

TEST_F(ContactPriority, TheHigherPriorityHearsFirstAndSeesTheOtherAsItMet) {
    Scene& s = openScene("S");
    make(s, "Enemy", 0, true, BodyType::Dynamic);
    make(s, "Shot", 0.3f, true, BodyType::Kinematic)->setContactPriority(1);
    frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"Shot saw EnemyTag", "Enemy saw Hit"}));
}

TEST_F(ContactPriority, CollisionsFollowThePriorityWithTheirNormalsIntact) {
    Scene& s = openScene("S");
    Collider2D* wall = make(s, "Wall", 0, false, BodyType::Static);
    Collider2D* ball = make(s, "Ball", 0.9f, false, BodyType::Dynamic);
    wall->setContactPriority(0);
    ball->setContactPriority(2);
    frames(3);
    ASSERT_EQ(heard, (std::vector<std::string>{"Ball hit Wall", "Wall hit Ball"}));
    // Each normal points from the other object towards the one that hears it.
    EXPECT_GT(ball->gameObject().getComponent<Ear>()->normal.x, 0.5f);
    EXPECT_LT(wall->gameObject().getComponent<Ear>()->normal.x, -0.5f);
}

TEST_F(ContactPriority, AnObjectThatEndsAtOneContactMissesItsOthers) {
    Scene& s = openScene("S");
    make(s, "First", 0, true, BodyType::Static);
    make(s, "Second", 0.2f, true, BodyType::Static);
    make(s, "Shot", 0.1f, true, BodyType::Dynamic, true)->setContactPriority(1);
    frames(3);
    // The shot meets both in one step and ends at the first: that one still hears the shot, the
    // second never does.
    ASSERT_EQ(heard.size(), 2u) << "the second target never hears the shot";
    ASSERT_EQ(heard[0].rfind("Shot saw ", 0), 0u);
    std::string target = heard[0] == "Shot saw FirstTag" ? "First" : "Second";
    // (The shot retagged itself in its handler, as the Ear does.)
    EXPECT_EQ(heard[1], target + " saw Hit") << "the first target still hears it";
}

} // namespace
