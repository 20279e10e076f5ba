#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// An Adjust event: its token, callback parameters in the order added, and an optional
// revenue and transaction id.
class AdjustEvent {
 public:
  explicit AdjustEvent(std::string eventToken) : token_(std::move(eventToken)) {}

  void addCallbackParameter(const std::string& key, const std::string& value) { params_.emplace_back(key, value); }
  void setRevenue(double amount, const std::string& currency) { revenue_ = amount, currency_ = currency; }
  void setTransactionId(const std::string& id) { transactionId_ = id; }

  const std::string& token() const { return token_; }
  const std::vector<std::pair<std::string, std::string>>& callbackParameters() const { return params_; }
  const std::optional<double>& revenue() const { return revenue_; }
  const std::string& currency() const { return currency_; }
  const std::string& transactionId() const { return transactionId_; }

 private:
  std::string token_;
  std::vector<std::pair<std::string, std::string>> params_;
  std::optional<double> revenue_;
  std::string currency_;
  std::string transactionId_;
};

// An ad-revenue record for Adjust.
class AdjustAdRevenue {
 public:
  explicit AdjustAdRevenue(std::string source) : source_(std::move(source)) {}

  void setRevenue(double amount, const std::string& currency) { revenue_ = amount, currency_ = currency; }
  void setAdRevenueNetwork(const std::string& network) { network_ = network; }
  void setAdRevenueUnit(const std::string& unit) { unit_ = unit; }
  void setAdRevenuePlacement(const std::string& placement) { placement_ = placement; }

  const std::string& source() const { return source_; }
  double revenue() const { return revenue_; }
  const std::string& currency() const { return currency_; }
  const std::string& network() const { return network_; }
  const std::string& unit() const { return unit_; }
  const std::string& placement() const { return placement_; }

 private:
  std::string source_;
  double revenue_ = 0;
  std::string currency_;
  std::string network_, unit_, placement_;
};

// The Adjust SDK, as far as the game calls it.
class AdjustSdk {
 public:
  virtual ~AdjustSdk() = default;

  virtual void trackEvent(const AdjustEvent& event) = 0;
  virtual void trackAdRevenue(const AdjustAdRevenue& adRevenue) = 0;
  // The advertising-device id Adjust knows this device by.
  virtual std::string getAdid() = 0;

  // The SDK of this run: the local stand-in unless another was set.
  static AdjustSdk& Instance();
  // Replaces the SDK (tests script their own); null brings back the local stand-in.
  static void SetInstance(std::unique_ptr<AdjustSdk> sdk);
};

// The stand-in: every event and record becomes a line of the analytics log with back
// end "Adjust" (events "event" and "ad_revenue").
class LocalAdjust final : public AdjustSdk {
 public:
  static constexpr const char* kBackend = "Adjust";
  void trackEvent(const AdjustEvent& event) override;
  void trackAdRevenue(const AdjustAdRevenue& adRevenue) override;
  std::string getAdid() override;
};

}  // namespace Engine
