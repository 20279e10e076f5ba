/*
 * Checks that MonoBehavorExpent::rectTransform gives the RectTransform of a component's object,
 * and null when the object has none or the component itself is null.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/MonoBehavorExpent.h"
#include "support/EngineFixture.h"

namespace {

using GameCore::MonoBehavorExpent;

using MonoBehavorExpentTest = TestSupport::EngineTest;

TEST_F(MonoBehavorExpentTest, RectTransformOnlyForUiObjects) {
  auto* panel = Engine::RectTransform::Create("UIPanel_Main");
  auto* group = panel->gameObject()->AddComponent<Engine::CanvasGroup>();
  EXPECT_EQ(MonoBehavorExpent::rectTransform(group), panel);

  // GameObject::Create gives no RectTransform, so the lookup has to answer null here instead of
  // failing.
  auto* plain = Engine::GameObject::Create("Car")->AddComponent<Engine::CanvasGroup>();
  EXPECT_EQ(MonoBehavorExpent::rectTransform(plain), nullptr);
  EXPECT_EQ(MonoBehavorExpent::rectTransform(nullptr), nullptr);
}

}  // namespace
