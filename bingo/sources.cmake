target_sources(dabbly_game PRIVATE
  bingo/BingoGirdNode.cpp
  bingo/BingoPatterns.cpp
  bingo/BingoShape.cpp
  bingo/RaltoGird.cpp
  bingo/PlayerDataMannager.cpp
  bingo/BingoRoundRules.cpp
)
