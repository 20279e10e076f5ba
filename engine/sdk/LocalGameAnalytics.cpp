#include "engine/sdk/LocalGameAnalytics.h"

#include "engine/sdk/AnalyticsLog.h"

namespace Engine {

// The stand-in keeps no global custom fields, so there is nothing to merge into.
void LocalGameAnalytics::NewDesignEvent(const std::string& eventName, const CustomFields& customFields,
                                        bool mergeFields) {
  AnalyticsLog::Append(kBackend, eventName, customFields);
}

}  // namespace Engine
