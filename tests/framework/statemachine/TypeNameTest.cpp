/*
 * Checks that type names read with dots between namespaces, in a full form and in a short form
 * without the outer namespace.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/TypeName.h"

namespace Outer::Inner {
struct Base {
  // The virtual destructor makes Base polymorphic, so a Base reference can reveal the Derived
  // behind it.
  virtual ~Base() = default;
};
struct Derived : Base {};
template <class T>
struct Box {};
}  // namespace Outer::Inner

struct Global {};

namespace {

using namespace GameCore;
using namespace Outer::Inner;

TEST(TypeNameTest, NamespacesReadWithDots) {
  EXPECT_EQ(FullTypeName<Derived>(), "Outer.Inner.Derived");
  EXPECT_EQ(ShortTypeName<Derived>(), "Derived");
  EXPECT_EQ(FullTypeName<Global>(), "Global");
  EXPECT_EQ(ShortTypeName<Global>(), "Global");
  // Template arguments keep their own namespaces.
  EXPECT_EQ(FullTypeName<Box<Derived>>(), "Outer.Inner.Box<Outer.Inner.Derived>");
  // Cutting at the last dot would leave "Derived>", so only the qualifier before the template
  // bracket may go.
  EXPECT_EQ(ShortTypeName<Box<Derived>>(), "Box<Outer.Inner.Derived>");
}

TEST(TypeNameTest, AnObjectIsNamedByItsDynamicType) {
  Derived d;
  const Base& base = d;
  EXPECT_EQ(FullTypeName(base), "Outer.Inner.Derived");
  EXPECT_EQ(ShortTypeName(base), "Derived");
}

}  // namespace
