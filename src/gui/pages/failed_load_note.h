#pragma once
// Web pages that do not load are replaced by a short note saying why, with a
// link to try again, rather than staying blank.

class QWebEnginePage;

namespace lanshan::gui {

// From now on, for every web (http/https) page `page` fails to load.
void ExplainFailedLoads(QWebEnginePage* page);

} // namespace lanshan::gui
