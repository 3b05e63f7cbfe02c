#pragma once
// Opens a web page when the button on the same object is clicked; does nothing without a url.
#include <string>

#include "engine/core/Component.h"

class OpenUrlButtonHelper : public engine::Component {
public:
    std::string url;

protected:
    void Start() override;
};
