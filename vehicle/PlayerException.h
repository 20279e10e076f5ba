#pragma once
#include <exception>
#include <string>

namespace GameCode {

// The car module's errors: a car without its data table, or without wheels.
struct PlayerException {
  class PlayerNotConfiguredExpection : public std::exception {
   public:
    explicit PlayerNotConfiguredExpection(const std::string& name)
        : _message("玩家" + name + "没有数据配置表,并且玩家配置路径下也没有名为" + name + "的配置.请检查") {}
    const char* what() const noexcept override { return _message.c_str(); }

   private:
    std::string _message;
  };

  class PlayerNotWheelExpection : public std::exception {
   public:
    explicit PlayerNotWheelExpection(const std::string& name) : _message("玩家" + name + "没有配置轮胎,请检查") {}
    const char* what() const noexcept override { return _message.c_str(); }

   private:
    std::string _message;
  };
};

}  // namespace GameCode
