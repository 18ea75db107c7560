#pragma once

namespace tavrill {

// Registers the navigation agent, so templates can carry one.
void RegisterNavComponents();

}  // namespace tavrill
