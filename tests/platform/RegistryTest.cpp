// Type registration: a base has to be registered before the types that inherit from it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Value.h"

using namespace kestra;

namespace {

// This type is never handed to Registry::Component, so naming it in Base<> is the failing case.
class UnregisteredBase : public Component {
  public:
    int shared = 0;
};

class DerivedOfUnregistered : public UnregisteredBase {};

class RegisteredBase : public Component {
  public:
    int shared = 0;
};

class DerivedOfRegistered : public RegisteredBase {};

// A field shared through an unregistered base that is not the first in the object.
struct Padding {
    // The virtual destructor and the four doubles take up room of their own, so SharedFields sits
    // at a non-zero offset inside ScreenWithSharedFields.
    virtual ~Padding() = default;
    double pad[4] = {};
};
class SharedFields : public Component {
  public:
    int shared = 0;
};
class ScreenWithSharedFields : public Padding, public SharedFields {
  public:
    int own = 0;
};

}  // namespace

TEST(RegistryTest, ABaseThatIsNotRegisteredFailsLoudlyNamingTheType) {
    try {
        // The exception may come from any link of the chain; reaching the line after it means none
        // was thrown.
        Registry::Get()
            .Component<DerivedOfUnregistered>("RegistryTestDerivedOfUnregistered")
            .Base<UnregisteredBase>();
        FAIL() << "no error for an unregistered base";
    } catch (const std::logic_error& e) {
        // The message is searched for the registered name of the derived type, the one whose
        // registration has to be corrected.
        EXPECT_NE(std::string(e.what()).find("RegistryTestDerivedOfUnregistered"), std::string::npos)
            << e.what();
    }
}

TEST(RegistryTest, ARegisteredBaseLendsItsFields) {
    // The base goes in first, because Base<> on the derived type can only link to a schema that
    // already exists.
    Registry::Get()
        .Component<RegisteredBase>("RegistryTestRegisteredBase")
        .Field("shared", &RegisteredBase::shared);
    Registry::Get().Component<DerivedOfRegistered>("RegistryTestDerivedOfRegistered").Base<RegisteredBase>();
    const TypeSchema* derived = Registry::Get().Find("RegistryTestDerivedOfRegistered");
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->base, nullptr);
    EXPECT_EQ(derived->base->name, "RegistryTestRegisteredBase");
}

TEST(RegistryTest, AFieldOfAnUnregisteredBaseIsRegisteredOnTheType) {
    // In C++ &ScreenWithSharedFields::shared has type int SharedFields::*, since the member is
    // declared there. The registration must therefore accept a pointer to a member of a base and
    // still reach it from the derived object.
    Registry::Get()
        .Component<ScreenWithSharedFields>("RegistryTestScreenWithSharedFields")
        .Field("shared", &ScreenWithSharedFields::shared)
        .Field("own", &ScreenWithSharedFields::own);
    const TypeSchema* schema = Registry::Get().Find("RegistryTestScreenWithSharedFields");
    ASSERT_NE(schema, nullptr);
    ScreenWithSharedFields screen;
    // The field accessors take the pointer that the schema's self makes from the object, not the
    // raw address.
    void* self = schema->self(&screen);
    const FieldInfo* shared = schema->FindField("shared");
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->readPlain);
    // A null result means the value was accepted.
    EXPECT_EQ(shared->readPlain(self, Value(7)), nullptr);
    EXPECT_EQ(schema->FindField("own")->readPlain(self, Value(9)), nullptr);
    EXPECT_EQ(screen.shared, 7);
    EXPECT_EQ(screen.own, 9);
    EXPECT_EQ(screen.pad[0], 0.0);  // written through the base's own place in the object
    EXPECT_EQ(shared->writePlain(self), Value(7));
}
