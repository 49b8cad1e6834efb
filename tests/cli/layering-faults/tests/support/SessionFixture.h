// The kit's part of the shared test fixture (a stand-in).
#pragma once
