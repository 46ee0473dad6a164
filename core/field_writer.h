#pragma once
// How an instance lists its own fields by name, for the state dump. Each kind
// writes the fields it owns and then calls its parent kind's writeFields.

#include "core/instance_id.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual void field(std::string_view name, double value) = 0;
    virtual void field(std::string_view name, const std::string& value) = 0;
    virtual void field(std::string_view name, InstanceId value) = 0;
    virtual void field(std::string_view name, std::span<const double> values) = 0;
    virtual void field(std::string_view name, std::span<const InstanceId> values) = 0;
};

} // namespace core
