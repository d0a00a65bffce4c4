// The text variables of a UI movie, as the program sets and reads them.
#pragma once

#include <string>

namespace zentavo {

class IMovieVariables {
  public:
    virtual ~IMovieVariables() = default;
    virtual void SetVariable(const std::string& name, const std::string& value) = 0;
    virtual std::string GetVariable(const std::string& name) = 0;
};

}  // namespace zentavo
