target_sources(dabbly_game PRIVATE
  bingo/BingYaZhuaCtrl.cpp
  bingo/RaltoSumaryCtrl.cpp
  bingo/BingoGirdNode.cpp
  bingo/BingoPatterns.cpp
  bingo/BingoShape.cpp
  bingo/RaltoGird.cpp
  bingo/PlayerDataMannager.cpp
  bingo/BingoRoundRules.cpp
  bingo/NaturalBingo.cpp
)
