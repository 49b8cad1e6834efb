// Type registration: a base has to be registered before the types that inherit from it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

using namespace kestra;

namespace {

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

}  // namespace

TEST(RegistryTest, ABaseThatIsNotRegisteredFailsLoudlyNamingTheType) {
    try {
        Registry::Get()
            .Component<DerivedOfUnregistered>("RegistryTestDerivedOfUnregistered")
            .Base<UnregisteredBase>();
        FAIL() << "no error for an unregistered base";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("RegistryTestDerivedOfUnregistered"), std::string::npos)
            << e.what();
    }
}

TEST(RegistryTest, ARegisteredBaseLendsItsFields) {
    Registry::Get()
        .Component<RegisteredBase>("RegistryTestRegisteredBase")
        .Field("shared", &RegisteredBase::shared);
    Registry::Get().Component<DerivedOfRegistered>("RegistryTestDerivedOfRegistered").Base<RegisteredBase>();
    const TypeSchema* derived = Registry::Get().Find("RegistryTestDerivedOfRegistered");
    ASSERT_NE(derived, nullptr);
    ASSERT_NE(derived->base, nullptr);
    EXPECT_EQ(derived->base->name, "RegistryTestRegisteredBase");
}
