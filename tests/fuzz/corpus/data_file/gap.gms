parameter fun_data_(*,fun_s_,*) /
5.0.X 1
5.1.X 2
5.0.Y 1
5.0.F 1
5.1.F 1
5.1023.F 3
/;
