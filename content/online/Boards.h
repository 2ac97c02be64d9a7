// The boards asset: the game's one ranking board (board 0), the run's mileage on "HiScore",
// larger is better. The rank count of the board screen counts on "HiScore" and the lists order
// by score, so board 0 must keep that class and order for the two to agree.
#pragma once

class RankingBoards;

namespace content::online {

const RankingBoards& rankingBoards();

} // namespace content::online
