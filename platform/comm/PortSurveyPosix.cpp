/*
 * Joins the two halves of the resolver: the device tree says where each number leads, then each
 * resolved path is probed for its state, in the order the resolver returns them.
 */
#include "platform/comm/PortSurvey.h"

#include "platform/comm/PortResolver.h"

std::vector<TPortSurvey> SurveyComPorts(int count, const std::string& programFolder) {
    std::vector<TPortSurvey> survey;
    for (const TResolvedPort& port : ResolveComPorts(count, programFolder, MachineDeviceTree())) {
        TPortSurvey entry;
        entry.number = port.number;
        // The target is filled in only when a link decided, so it doubles as the flag.
        entry.pinned = !port.linkTarget.empty();
        // The by-id name stays the same whichever socket the adapter is in.
        entry.name = !port.byIdName.empty() ? port.byIdName
                     : entry.pinned         ? port.linkTarget
                                            : port.device;
        entry.state = ProbePortState(port.device);
        survey.push_back(std::move(entry));
    }
    return survey;
}
