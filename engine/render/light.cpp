/*
 * Registers the light's fields for reflection, with check as the validator, which appends a
 * message for each broken rule instead of stopping at the first.
 */
#include "engine/render/light.h"

namespace engine {

void Light::check(const Light& light, std::vector<std::string>& problems) {
  if (!light.is_directional() && !light.is_point())
    problems.push_back("unknown light kind '" + light.kind + "' (directional or point)");
  if (light.intensity < 0.f) problems.push_back("a light's intensity must be >= 0");
  // Written as a negation so that a NaN range is reported too.
  if (light.is_point() && !(light.range > 0.f)) problems.push_back("a point light's range must be > 0");
}

void Light::reflect(TypeBuilder<Light>& t) {
  t.field<&Light::kind>("kind")
      .field<&Light::color>("color")
      .field<&Light::intensity>("intensity")
      .field<&Light::range>("range")
      .field<&Light::shadows>("shadows")
      .validator<&Light::check>();
}

}  // namespace engine
