/*
 * Failed lookups in the car tables are reported by exceptions that share one base holding the
 * message; each derived constructor fills that string, and what() and Message() read it.
 */
#pragma once
#include <exception>
#include <string>

namespace GameCode {

// The errors of the car tables: a car or a part level that the tables do not hold.
struct CarDataException {
  // The enclosing struct is only a scope, so a handler for all these errors catches this base.
  class CarDataExceptionBase : public std::exception {
   public:
    // The pointer belongs to this object's string and is valid only while the exception lives.
    const char* what() const noexcept override { return _str_Message.c_str(); }
    const std::string& Message() const { return _str_Message; }

   protected:
    std::string _str_Message;
  };

  class NotFindCarIDException : public CarDataExceptionBase {
   public:
    explicit NotFindCarIDException(int carID);
  };

  class NotFindCar_EngineLevelDataException : public CarDataExceptionBase {
   public:
    NotFindCar_EngineLevelDataException(int carID, int level);
  };

  class NotFindCar_HangLevelDataException : public CarDataExceptionBase {
   public:
    NotFindCar_HangLevelDataException(int carID, int level);
  };

  class NotFindCar_BodyLevelDataException : public CarDataExceptionBase {
   public:
    NotFindCar_BodyLevelDataException(int carID, int level);
  };

  class NotFindCar_TurbineLevelDataException : public CarDataExceptionBase {
   public:
    NotFindCar_TurbineLevelDataException(int carID, int level);
  };
};

}  // namespace GameCode
